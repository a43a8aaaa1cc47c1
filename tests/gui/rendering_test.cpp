#include "view/rendering.h"

#include <QtTest>

#include "tests/core/recording_host.h"
#include "tests/gui/pixels.h"
#include "view/grid_pattern.h"
#include "view/view_geometry.h"

namespace kelvora {
namespace {

bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qRed(image.pixel(x, y)) == 0 && qGreen(image.pixel(x, y)) == 0) return true;
    }
  }
  return false;
}
constexpr Rgb kRulerBack{212, 208, 200};
constexpr Rgb kRulerText{0, 0, 0};

// A view of its own: three boxes and a state, without a window around them.
struct View {
  explicit View(int n, int d, int cell_size, int width, int height) {
    pbx.resize(width, height);
    pbx2.resize(width, 16);
    pbx3.resize(16, height);
    PrepareSurfaces(Surfaces(), kRulerBack, kRulerText);
    Resize(n, d);
    state.CellSize = static_cast<std::uint8_t>(cell_size);
    Fit();
  }
  void Resize(int n, int d) { QVERIFY(InitMatrix(state, host, n, d)); }
  void Fit() {
    ApplyViewExtent(state,
                    ComputeViewExtent(pbx.width(), pbx.height(), state.CellSize, state.GraphSize));
  }
  MatrixSurfaces Surfaces() { return {&pbx, &pbx2, &pbx3, nullptr}; }
  void Redraw() { RedrawMatrix(state, Surfaces()); }
  // The first pixel of the inside of view cell (i, j).
  QPoint Inside(int i, int j) const { return {state.CellSize * (j - 1), state.CellSize * (i - 1)}; }

  GraphState state;
  testing::RecordingHost host;
  PictureBox pbx;
  PictureBox pbx2;
  PictureBox pbx3;
};

}  // namespace

class RenderingTest : public QObject {
  Q_OBJECT

 private slots:
  void EachCodeHasItsColourAndShape() {
    View view(10, 4, 12, 200, 200);
    QCOMPARE(view.state.Matrix.ToggleEdge(1, 2), EditResult::Done);
    QCOMPARE(view.state.Matrix.ToggleEdge(2, 3), EditResult::Done);  // (1, 3): path
    view.state.Matrix.Set(4, 6, 3);
    view.state.Matrix.Set(4, 7, 6);
    view.state.Matrix.Set(5, 5, 9);  // a diagonal is a black box whatever it holds
    view.Redraw();
    const QImage& image = view.pbx.PersistentImage();
    auto centre = [&](int i, int j) {
      return At(image, view.Inside(i, j).x() + 5, view.Inside(i, j).y() + 5);
    };
    QCOMPARE(centre(1, 1), kDiagonalColour);
    QCOMPARE(centre(5, 5), kDiagonalColour);
    QCOMPARE(centre(1, 2), kEdgeColour);
    QCOMPARE(centre(2, 1), kEdgeColour);
    QCOMPARE(centre(1, 3), kPathColour);
    QCOMPARE(centre(4, 6), kConflictColour);
    QCOMPARE(centre(4, 7), kConflictColour);
    QCOMPARE(centre(1, 4), kWhite);
    // The box fills the whole inside; a circle or point leaves its corners.
    const QPoint box = view.Inside(5, 5);
    QCOMPARE(At(image, box.x(), box.y()), kDiagonalColour);
    QCOMPARE(At(image, box.x() + 10, box.y() + 10), kDiagonalColour);
    QCOMPARE(At(image, box.x() + 11, box.y() + 5), kSeparatorColour);
    QCOMPARE(At(image, view.Inside(1, 2).x(), view.Inside(1, 2).y()), kWhite);
    // Dead open cells: (1, 4) would close the 4-cycle 1-2-3-4.
    QCOMPARE(view.state.Matrix.ToggleEdge(3, 4), EditResult::Done);
    view.state.StrongCheckDisplay = true;
    view.Redraw();
    QCOMPARE(centre(1, 4), kDeadOpenColour);
    QCOMPARE(centre(8, 9), kWhite);
  }

  void StampsMatchTheShapesDrawnAtEachCell() {
    // Markers are blitted from one stamp per shape and size; each must be
    // the shape the cell's own coordinates describe.
    for (int c = 2; c <= 30; ++c) {
      for (const MarkerShape shape :
           {MarkerShape::Box, MarkerShape::Circle, MarkerShape::Point, MarkerShape::Cross}) {
        View stamped(10, 4, c, 4 * c, 4 * c);
        View drawn(10, 4, c, 4 * c, 4 * c);
        const int i = 3;
        const int j = 2;
        const Rgb colour = kConflictColour;
        DrawMarker(stamped.state, stamped.pbx, i, j, shape, colour);
        PictureBox& box = drawn.pbx;
        const double cd = c;
        box.SetFillColour(colour);
        switch (shape) {
          case MarkerShape::Box:
            box.FilledRectangle(c * (j - 1), c * (i - 1), c * j - 2, c * i - 2, colour);
            break;
          case MarkerShape::Circle:
            box.FilledCircle(cd * j - cd / 2 - 1, cd * i - cd / 2 - 1, cd / 4, colour);
            break;
          case MarkerShape::Point:
            box.FilledCircle(cd * j - cd / 2 - 1, cd * i - cd / 2 - 1, cd / 10, colour);
            break;
          case MarkerShape::Cross:
            box.SetPenWidth(CrossPenWidth(c));
            box.Line(cd * (j - 0.8), cd * (i - 0.8), cd * (j - 0.2) - 2, cd * (i - 0.2) - 2,
                     colour);
            box.Line(cd * (j - 0.2) - 2, cd * (i - 0.8), cd * (j - 0.8), cd * (i - 0.2) - 2,
                     colour);
            break;
        }
        QVERIFY2(stamped.pbx.PersistentImage() == drawn.pbx.PersistentImage(),
                 qPrintable(QStringLiteral("shape %1 at cell size %2").arg(int(shape)).arg(c)));
        if (shape == MarkerShape::Cross) QCOMPARE(stamped.pbx.PenWidth(), CrossPenWidth(c));
        // Every marker shows, even in the smallest cells.
        int painted = 0;
        const QImage& image = stamped.pbx.PersistentImage();
        for (int y = 0; y < image.height(); ++y) {
          for (int x = 0; x < image.width(); ++x) painted += At(image, x, y) != kWhite;
        }
        QVERIFY2(painted > 0,
                 qPrintable(QStringLiteral("shape %1 at cell size %2").arg(int(shape)).arg(c)));
      }
    }
  }

  void CanonicSeparatorsAreThick() {
    View view(50, 14, 12, 12 * 50 + 30, 12 * 50 + 20);
    SetGridPattern(view.state, kGridPatternCanonic);
    view.Redraw();
    const QImage& image = view.pbx.PersistentImage();
    const QList<int> thick{0, 1, 8, 14, 20, 26, 32, 38, 44, 50};
    for (int t = 0; t <= 50; ++t) {
      // A thick separator covers the pixel rows on both sides of its line;
      // look at blank cells away from the diagonal.
      const int x = (t < 25 ? 45 : 5) * 12 + 5;
      const int below = 12 * t;
      const Rgb expected = thick.contains(t) ? kSeparatorColour : kWhite;
      if (t < 50) QCOMPARE(At(image, x, below), expected);
      if (t > 0) QCOMPARE(At(image, x, below - 2), expected);
      QCOMPARE(At(image, x, below - 1 + (t == 0 ? 1 : 0)), t == 0 ? expected : kSeparatorColour);
      // The same for the vertical separators.
      const int y = (t < 25 ? 45 : 5) * 12 + 5;
      if (t < 50) QCOMPARE(At(image, below, y), expected);
    }
    // Without a pattern every separator is one pixel wide.
    SetGridPattern(view.state, kGridPatternNone);
    view.Redraw();
    QCOMPARE(At(view.pbx.PersistentImage(), 5 * 12 + 5, 12 * 8), kWhite);
    QCOMPARE(At(view.pbx.PersistentImage(), 5 * 12 + 5, 12 * 8 - 1), kSeparatorColour);
  }

  void OutsideAreaOnlyBeyondWholeCells() {
    View view(50, 14, 12, 12 * 50 + 7, 12 * 20 + 5);
    view.Redraw();
    const QImage& image = view.pbx.PersistentImage();
    // Right: all 50 columns fit and 7 pixels remain; below: 5 pixels short of a row.
    QCOMPARE(At(image, 600, 3), kOutsideColour);
    QCOMPARE(At(image, 606, 3), kOutsideColour);
    QCOMPARE(At(image, 3, 240), kOutsideColour);
    QCOMPARE(At(image, 599, 5), kSeparatorColour);
    QCOMPARE(At(image, 599, 239), kSeparatorColour);  // the corner pixel
    QCOMPARE(At(image, 5, 239), kSeparatorColour);
    // A box of whole cells over a larger matrix has no outside area.
    View exact(100, 18, 12, 240, 240);
    exact.Redraw();
    const QImage& whole = exact.pbx.PersistentImage();
    for (int y = 0; y < whole.height(); ++y) {
      for (int x = 0; x < whole.width(); ++x) QVERIFY(At(whole, x, y) != kOutsideColour);
    }
  }

  void SelectionCoversTheAnchorAndItsExtents() {
    const struct { int rows, cols; } cases[] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}, {1, 1}};
    for (const auto& item : cases) {
      View view(50, 14, 12, 300, 300);
      view.state.TopRow = 1;
      view.state.LeftCol = 10;
      view.state.CursorRow = 5;   // view row 4
      view.state.CursorCol = 20;  // view column 10
      view.state.SelRows = static_cast<std::int16_t>(item.rows);
      view.state.SelCols = static_cast<std::int16_t>(item.cols);
      view.state.SelectionVisible = true;
      view.Redraw();
      const QImage& image = view.pbx.PersistentImage();
      const int row_step = item.rows > 0 ? 1 : -1;
      const int col_step = item.cols > 0 ? 1 : -1;
      for (int i = 4 - 3; i <= 4 + 3; ++i) {
        for (int j = 10 - 4; j <= 10 + 4; ++j) {
          const int di = (i - 4) * row_step;
          const int dj = (j - 10) * col_step;
          const bool inside =
              di >= 0 && di < std::abs(item.rows) && dj >= 0 && dj < std::abs(item.cols);
          const QPoint first = view.Inside(i, j);
          for (const QPoint offset : {QPoint(0, 0), QPoint(10, 10), QPoint(0, 10), QPoint(10, 0)}) {
            QVERIFY2(At(image, first.x() + offset.x(), first.y() + offset.y()) ==
                         (inside ? kSelectionColour : kWhite),
                     qPrintable(QStringLiteral("%1x%2 cell %3,%4")
                                    .arg(item.rows)
                                    .arg(item.cols)
                                    .arg(i)
                                    .arg(j)));
          }
        }
      }
      // The tint darkens what lies under it by AND: here the separator
      // below the anchor's row where the rectangle's start column crosses it.
      const PixelRectangle corners = SelectionRectangle(view.state);
      QCOMPARE(At(image, corners.X1, view.Inside(4, 10).y() + 11),
               And(kSeparatorColour, kSelectionColour));
    }
  }

  void ViewCellsBeyondTheMatrixStayBlank() {
    // A view taller than the rest of the matrix (as after a bitmap export)
    // draws no cell outside 1..N.
    View view(20, 8, 10, 200, 200);
    view.state.TopRow = 15;
    view.Redraw();
    const QImage& image = view.pbx.PersistentImage();
    QCOMPARE(At(image, view.Inside(1, 16).x() + 4, view.Inside(1, 16).y() + 4), kDiagonalColour);
    QCOMPARE(At(image, view.Inside(6, 1).x() + 4, view.Inside(6, 1).y() + 4), kWhite);
  }

  void RowRulerLabelsByCellSize() {
    // One visible row: label 121 of view row 1 starts at its top-left
    // corner, the label of row 120 (view row 0) one cell higher.
    const struct {
      int c;
      int shift;
      QStringList above, here;
    } cases[] = {
        {28,
         0,
         {QStringLiteral("12"), QStringLiteral("0")},
         {QStringLiteral("12"), QStringLiteral("1")}},
        {13, 0, {QStringLiteral("12")}, {QStringLiteral("12")}},
        {12, 0, {QStringLiteral("  *")}, {QStringLiteral("  *")}},
        {8, -2, {QStringLiteral("  *")}, {QStringLiteral("  *")}},
    };
    for (const auto& item : cases) {
      View view(300, 34, item.c, item.c, item.c);
      view.pbx3.resize(16, item.c);
      view.state.TopRow = 120;
      view.Redraw();
      PictureBox expected;
      expected.resize(16, item.c);
      PrepareSurfaces({nullptr, nullptr, &expected, nullptr}, kRulerBack, kRulerText);
      expected.Clear();
      for (const auto& [lines, top] : {std::pair(item.above, -item.c), std::pair(item.here, 0)}) {
        expected.SetTextPosition(1, top + item.shift);
        for (const QString& line : lines) {
          expected.SetTextPosition(1, expected.TextY());
          expected.Print(line.toStdString());
        }
      }
      expected.Line(-1, -1, 16, -1, kSeparatorColour);
      expected.Line(-1, item.c - 1, 16, item.c - 1, kSeparatorColour);
      QVERIFY2(view.pbx3.PersistentImage() == expected.PersistentImage(),
               qPrintable(QStringLiteral("cell size %1").arg(item.c)));
      QVERIFY(HasInk(view.pbx3.PersistentImage()));
    }
  }

  void ColumnLabelsAreCutToTheCell() {
    View view(300, 34, 30, 300, 30);
    PictureBox& ruler = view.pbx2;
    const int full = ruler.TextWidth("123");
    const int cut = ruler.TextWidth("12*");
    const int one = ruler.TextWidth("1*");
    const int star = ruler.TextWidth("*");
    if (!(star < one && one < cut && cut < full)) QSKIP("the ruler font has unusual digit widths");
    QCOMPARE(FitRulerLabel(ruler, "123", full + 1), std::string("123"));
    QCOMPARE(FitRulerLabel(ruler, "123", full), std::string("12*"));
    QCOMPARE(FitRulerLabel(ruler, "123", cut), std::string("1*"));
    QCOMPARE(FitRulerLabel(ruler, "123", one), std::string("*"));
    QCOMPARE(FitRulerLabel(ruler, "123", star), std::string());
    const std::string padded = FitRulerLabel(ruler, "7", 29);
    QVERIFY(padded.size() > 1 && padded.back() == '7' &&
            padded.find_first_not_of(' ') == padded.size() - 1);
    QVERIFY(ruler.TextWidth(padded) < 29 && ruler.TextWidth(" " + padded) >= 29);

    // Drawn: column 123 in a cell whose label room (c - 1 pixels) is wider
    // than "12*" but not than "123" shows "12*".
    const int c = cut + 2;
    View narrow(300, 34, c, c, c);
    narrow.state.LeftCol = 122;
    narrow.pbx2.resize(c, 16);
    narrow.Redraw();
    PictureBox expected;
    expected.resize(c, 16);
    PrepareSurfaces({nullptr, &expected, nullptr, nullptr}, kRulerBack, kRulerText);
    expected.Clear();
    expected.Line(-1, -1, -1, 16, kSeparatorColour);  // the end of column 122
    expected.SetTextPosition(1, 1);
    expected.Print("12*");
    expected.Line(c - 1, -1, c - 1, 16, kSeparatorColour);
    QVERIFY(narrow.pbx2.PersistentImage() == expected.PersistentImage());
    QVERIFY(HasInk(narrow.pbx2.PersistentImage()));
  }
};

}  // namespace kelvora

QTEST_MAIN(kelvora::RenderingTest)
#include "rendering_test.moc"
