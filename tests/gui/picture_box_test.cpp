/*
 * Draws small shapes and text into picture boxes and checks single pixels against exact colours.
 * Every test but the text one starts from Prepare, which leaves a blank 24 by 24 image with
 * retained drawing on. The tests then read two images: PersistentImage holds what was drawn while
 * retained, and ShownImage adds the overlay drawn while it was off. Together they fix which edge
 * pixels a shape owns, how the pen mode mixes colours, and what Clear and SaveBitmap touch.
 */
#include "view/picture_box.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/gui/pixels.h"

namespace kelvora {
namespace {

// ANDed together these give a colour unlike either, so a pixel where they meet tells masking from
// replacing.
constexpr Rgb kGreen{100, 200, 100};
constexpr Rgb kTint{190, 190, 255};

}  // namespace

// Qt Test runs each private slot as a test of its own; Prepare stands in the plain private section
// so that it is not taken for one.
class PictureBoxTest : public QObject {
  Q_OBJECT

 private:
  // Clear must come after SetRetained(true): with retained drawing off it would remove only the
  // overlay and leave the image as it was.
  static void Prepare(PictureBox& box, DrawMode mode) {
    box.resize(24, 24);
    box.SetDrawMode(mode);
    box.SetRetained(true);
    box.Clear();
  }

 private slots:
  void MaskPenAndsEachChannelAndCopyReplaces() {
    for (const DrawMode mode : {DrawMode::MaskPen, DrawMode::CopyPen}) {
      PictureBox box;
      Prepare(box, mode);
      // The rectangles cover 2 to 5 and 4 to 8 on both axes, so they share pixels 4 and 5. Over
      // white both modes give the same result, because ANDing with 255 changes nothing.
      box.FilledRectangle(2, 2, 5, 5, kGreen);
      box.FilledRectangle(8, 8, 4, 4, kTint);  // corners in either order
      const QImage& image = box.PersistentImage();
      QCOMPARE(At(image, 2, 2), kGreen);
      QCOMPARE(At(image, 8, 8), kTint);
      QCOMPARE(At(image, 6, 2), kWhite);  // both corners included, nothing beyond
      QCOMPARE(At(image, 2, 6), kWhite);
      QCOMPARE(At(image, 9, 9), kWhite);
      // Masked, the channels become 100 & 190 = 36, 200 & 190 = 136 and 100 & 255 = 100; the copy
      // pen leaves the colour drawn last.
      const Rgb overlap = mode == DrawMode::MaskPen ? Rgb{100 & 190, 200 & 190, 100 & 255} : kTint;
      QCOMPARE(At(image, 4, 5), overlap);
      QCOMPARE(At(image, 5, 4), overlap);
    }
  }

  void LinesIncludeTheirStartButNotTheirEnd() {
    PictureBox box;
    Prepare(box, DrawMode::CopyPen);
    const Rgb ink{0, 0, 0};
    box.Line(2, 1, 10, 1, ink);
    // Runs from y = 10 up to y = 3; the end at y = 2 stays white, so the rule follows the drawing
    // direction and not the smaller coordinate.
    box.Line(20, 10, 20, 2, ink);  // upwards
    // Paints (0, 12), (1, 13), (2, 14) and (3, 15), and stops before (4, 16).
    box.Line(0, 12, 4, 16, ink);   // diagonal
    const QImage& image = box.PersistentImage();
    QCOMPARE(At(image, 2, 1), ink);
    QCOMPARE(At(image, 9, 1), ink);
    QCOMPARE(At(image, 10, 1), kWhite);
    QCOMPARE(At(image, 1, 1), kWhite);
    QCOMPARE(At(image, 20, 10), ink);
    QCOMPARE(At(image, 20, 3), ink);
    QCOMPARE(At(image, 20, 2), kWhite);
    QCOMPARE(At(image, 0, 12), ink);
    QCOMPARE(At(image, 3, 15), ink);
    QCOMPARE(At(image, 4, 16), kWhite);
    QCOMPARE(At(image, 1, 1 + 0), kWhite);
    // Width 3 is centred on the line.
    box.Clear();
    box.SetPenWidth(3);
    box.Line(5, 10, 15, 10, ink);
    const QImage& wide = box.PersistentImage();
    for (int y : {9, 10, 11}) QCOMPARE(At(wide, 10, y), ink);
    QCOMPARE(At(wide, 10, 8), kWhite);
    QCOMPARE(At(wide, 10, 12), kWhite);
    // A line ending on its start is its start point.
    box.Clear();
    box.SetPenWidth(1);
    // Both ends round to (7, 7), where leaving out the end point would otherwise leave nothing
    // painted.
    box.Line(7.2, 7.4, 6.8, 6.9, ink);
    QCOMPARE(At(box.PersistentImage(), 7, 7), ink);
    QCOMPARE(At(box.PersistentImage(), 8, 7), kWhite);
  }

  void OverlayIsTransientWhileRetainedDrawingIsOff() {
    PictureBox box;
    Prepare(box, DrawMode::MaskPen);
    box.FilledRectangle(0, 0, 3, 3, kGreen);
    box.SetRetained(false);
    box.FilledRectangle(2, 2, 6, 6, kTint);
    // Green already lies at (2, 2), so the overlay shows (36, 136, 100) there, while (6, 6) has
    // only white beneath and shows the plain tint.
    QCOMPARE(At(box.ShownImage(), 2, 2),
             (Rgb{100 & 190, 200 & 190, 100}));  // ANDed with what shows
    QCOMPARE(At(box.ShownImage(), 6, 6), kTint);
    QCOMPARE(At(box.PersistentImage(), 6, 6), kWhite);
    // Clearing removes only the overlay.
    box.Clear();
    QCOMPARE(At(box.ShownImage(), 6, 6), kWhite);
    QCOMPARE(At(box.ShownImage(), 1, 1), kGreen);
    QCOMPARE(At(box.PersistentImage(), 1, 1), kGreen);
    // With retained drawing on, clearing wipes the image.
    box.SetRetained(true);
    box.Clear();
    QCOMPARE(At(box.PersistentImage(), 1, 1), kWhite);
  }

  void FilledCirclesAndPixelsAreExact() {
    PictureBox box;
    Prepare(box, DrawMode::MaskPen);
    box.SetFillColour(kGreen);
    box.FilledCircle(10, 10, 3, kGreen);
    const QImage& image = box.PersistentImage();
    QCOMPARE(At(image, 10, 10), kGreen);
    // Exactly 3 pixels from the centre, so the radius itself counts as inside; (14, 10) is 4 away
    // and stays white.
    QCOMPARE(At(image, 13, 10), kGreen);
    QCOMPARE(At(image, 10, 7), kGreen);
    QCOMPARE(At(image, 12, 12), kGreen);  // 2.83 from the centre
    QCOMPARE(At(image, 14, 10), kWhite);
    QCOMPARE(At(image, 13, 12), kWhite);  // 3.6 from the centre
    // A radius below half a pixel still paints the pixel at the centre.
    box.Clear();
    // The centre rounds to (4, 5), one coordinate down and the other up.
    box.FilledCircle(4.4, 4.6, 0.2, kGreen);
    QCOMPARE(At(box.PersistentImage(), 4, 5), kGreen);
    // Pixels and shapes off the image are clipped.
    box.Clear();
    // Valid columns are 0 to 23. Moving x = -1 to the edge instead of dropping it would paint (0,
    // 3), which is checked to be white below.
    box.SetPixel(-1, 3, kGreen);
    box.SetPixel(24, 3, kGreen);
    box.SetPixel(23, 23, kGreen);
    // The lower edge is y = 0, so only the top row is painted. The line after it has ends too
    // large for a 32-bit int and must still cross the whole of row 5.
    box.FilledRectangle(-100, -100, 100000, 0, kTint);
    box.Line(-1e12, 5, 1e12, 5, kTint);
    QCOMPARE(At(box.PersistentImage(), 23, 23), kGreen);
    QCOMPARE(At(box.PersistentImage(), 0, 0), kTint);
    QCOMPARE(At(box.PersistentImage(), 23, 5), kTint);
    QCOMPARE(At(box.PersistentImage(), 0, 3), kWhite);
  }

  // SetRetained is not called here, so the test relies on a new box drawing into its persistent
  // image.
  void PrintsMeasuredTextAndMovesToTheNextLine() {
    PictureBox box;
    box.resize(120, 60);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    box.SetTextFont(font);
    box.SetDrawMode(DrawMode::MaskPen);
    box.SetTextColour({0, 0, 0});
    box.Clear();
    QVERIFY(box.TextWidth("1") > 0);
    QVERIFY(box.TextWidth("123") > box.TextWidth("12"));
    QVERIFY(box.TextWidth(" 1") > box.TextWidth("1"));
    box.SetTextPosition(30, 5);
    box.Print("88");
    // Print returns to x = 0, not to the 30 it started from, and moves down by one text height.
    QCOMPARE(box.TextX(), 0);
    QCOMPARE(box.TextY(), 5 + box.TextHeight());
    // Ink only within the text's box, and some of it there.
    const QImage& image = box.PersistentImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (At(image, x, y) == kWhite) continue;
        QCOMPARE(At(image, x, y), (Rgb{0, 0, 0}));  // no anti-aliasing
        // Columns get one pixel of slack on either side of the measured width; rows get none.
        QVERIFY(x >= 29 && x <= 30 + box.TextWidth("88"));
        QVERIFY(y >= 5 && y < 5 + box.TextHeight());
        ++ink;
      }
    }
    // A blank image would pass the loop above, so some ink is required too.
    QVERIFY(ink > 10);
  }

  void TipTextAndBitmapFile() {
    PictureBox box;
    Prepare(box, DrawMode::MaskPen);
    box.SetTipText(QStringLiteral("(3,7) = 0"));
    QCOMPARE(box.TipText(), QStringLiteral("(3,7) = 0"));
    QCOMPARE(box.toolTip(), QStringLiteral("(3,7) = 0"));
    box.FilledRectangle(3, 4, 9, 5, kGreen);
    box.SetRetained(false);
    // Covers the whole image in the overlay, so a file saved from what is shown would have a
    // tinted pixel at (0, 0).
    box.FilledRectangle(0, 0, 23, 23, kTint);  // transient: not saved
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("view.bmp"));
    QVERIFY(box.SaveBitmap(path));
    QImage saved(path);
    QCOMPARE(saved.size(), QSize(24, 24));
    // QImage comparison also looks at the format, and a loaded bitmap may come back in another
    // one, so both sides are converted first.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             box.PersistentImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(At(saved, 0, 0), kWhite);
  }
};

}  // namespace kelvora

// The class is defined in a .cpp file, so its moc output has to be included after it, or the
// Q_OBJECT members stay undefined at link time.
QTEST_MAIN(kelvora::PictureBoxTest)
#include "picture_box_test.moc"
