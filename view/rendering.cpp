/*
 * Draws the visible window of the matrix, its two rulers and the selection onto picture boxes.
 * PrepareSurfaces sets the draw modes and fonts that the drawing functions rely on, so it has to
 * run before the first redraw. RedrawMatrix then clears the surfaces and calls the others in turn.
 * View positions count from 1, and adding TopRow or LeftCol gives the matrix index. A cell of size
 * c spans c - 1 pixels inside plus one separator pixel at its right and bottom edges.
 */
#include "view/rendering.h"

#include <QFont>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "core/dead_open_cells.h"
#include "view/matrix_status_bar.h"
#include "view/ruler_labels.h"
#include "view/view_geometry.h"

namespace kelvora {

namespace {

// A thin line (0) is 1 pixel wide and a thick one (2) is 3. Indices outside the pattern count as
// thin, since the view may reach beyond the matrix.
int SeparatorWidth(const GraphState& state, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= state.GridLines.size()) return 1;
  return state.GridLines[static_cast<std::size_t>(index)] + 1;
}

PixelMask BuildStamp(MarkerShape shape, int c) {
  // The shapes of a cell at view position (1, 1), whose inside starts at
  // (0, 0); every other cell is the same shape moved by whole cells.
  const double cd = c;
  switch (shape) {
    case MarkerShape::Box:
      // With c = 20 the box covers 0..18 and leaves column and row 19 to the separators. The
      // circle below gets centre 9 and radius 5.
      return RectanglePixels(0, 0, c - 2, c - 2);
    case MarkerShape::Circle:
      return DiscPixels(cd - cd / 2 - 1, cd - cd / 2 - 1, cd / 4);
    case MarkerShape::Point:
      return DiscPixels(cd - cd / 2 - 1, cd - cd / 2 - 1, cd / 10);
    case MarkerShape::Cross: {
      const int width = CrossPenWidth(c);
      PixelMask mask = LinePixels(cd * 0.2, cd * 0.2, cd * 0.8 - 2, cd * 0.8 - 2, width);
      PixelMask other = LinePixels(cd * 0.8 - 2, cd * 0.2, cd * 0.2, cd * 0.8 - 2, width);
      // The two strokes cross, so some pixels occur twice in the stamp, which changes nothing when
      // they are painted.
      mask.Spans.insert(mask.Spans.end(), other.Spans.begin(), other.Spans.end());
      return mask;
    }
  }
  return {};
}

}  // namespace

// Stamps are built on first use and kept. References stay valid while others are added, because a
// std::map does not move its elements.
const PixelMask& MarkerStamp(MarkerShape shape, int cell_size) {
  static std::map<std::pair<int, int>, PixelMask> stamps;
  const auto key = std::make_pair(static_cast<int>(shape), cell_size);
  auto found = stamps.find(key);
  if (found == stamps.end()) found = stamps.emplace(key, BuildStamp(shape, cell_size)).first;
  return found->second;
}

void PrepareSurfaces(const MatrixSurfaces& surfaces, Rgb ruler_background, Rgb ruler_text) {
  QFont ruler_font(QStringLiteral("Arial"));
  ruler_font.setStyleHint(QFont::SansSerif);
  ruler_font.setPointSizeF(8.25);
  if (surfaces.Pbx != nullptr) {
    surfaces.Pbx->SetBackColour(kViewBackground);
    // Overlapping drawing on the matrix combines by AND, so the selection leaves the markers and
    // lines beneath it visible instead of covering them.
    surfaces.Pbx->SetDrawMode(DrawMode::MaskPen);
    surfaces.Pbx->SetRetained(true);
    surfaces.Pbx->SetTextFont(ruler_font);
  }
  for (PictureBox* ruler : {surfaces.Pbx2, surfaces.Pbx3}) {
    if (ruler == nullptr) continue;
    ruler->SetBackColour(ruler_background);
    ruler->SetTextColour(ruler_text);
    ruler->SetDrawMode(DrawMode::CopyPen);
    ruler->SetRetained(true);
    ruler->SetTextFont(ruler_font);
  }
}

void RedrawMatrix(GraphState& state, const MatrixSurfaces& surfaces) {
  if (surfaces.Pbx == nullptr) return;
  // Must precede Clear(), which otherwise would remove only the overlay and leave the old picture
  // in place.
  surfaces.Pbx->SetRetained(true);
  surfaces.Pbx->Clear();
  DrawGridLines(state, *surfaces.Pbx);
  if (surfaces.Pbx2 != nullptr && surfaces.Pbx3 != nullptr) {
    DrawRulers(state, *surfaces.Pbx2, *surfaces.Pbx3);
  }
  DrawCellMarkers(state, *surfaces.Pbx);
  if (state.SelectionVisible) {
    DrawSelection(state, *surfaces.Pbx);
    // The status bar is refreshed only along with a visible selection.
    if (surfaces.Stb != nullptr) UpdateStatusBar(state, *surfaces.Stb);
  }
}

void DrawGridLines(const GraphState& state, PictureBox& pbx) {
  const int c = state.CellSize;
  const int rows = state.VisibleRows;
  const int cols = state.VisibleCols;
  for (int i = 0; i <= rows; ++i) {
    pbx.SetPenWidth(SeparatorWidth(state, state.TopRow + i));
    pbx.Line(0, c * i - 1, c * cols - 1, c * i - 1, kSeparatorColour);
  }
  for (int j = 0; j <= cols; ++j) {
    pbx.SetPenWidth(SeparatorWidth(state, state.LeftCol + j));
    pbx.Line(c * j - 1, 0, c * j - 1, c * rows - 1, kSeparatorColour);
  }
  pbx.SetPenWidth(1);
  // Lines leave out their end point, so with thin separators neither the last row line nor the
  // last column line reaches this corner pixel.
  pbx.SetPixel(c * cols - 1, c * rows - 1, kSeparatorColour);
  // These two strips cover what lies right of and below the cells; they overlap in the corner.
  pbx.FilledRectangle(c * cols, 0, pbx.width(), pbx.height(), kOutsideColour);
  pbx.FilledRectangle(0, c * rows, pbx.width(), pbx.height(), kOutsideColour);
}

std::string FitRulerLabel(PictureBox& pbx2, const std::string& text, int width) {
  return FitRulerLabel(text, width,
                       [&pbx2](std::string_view part) { return pbx2.TextWidth(part); });
}

void DrawRulers(const GraphState& state, PictureBox& pbx2, PictureBox& pbx3) {
  const int c = state.CellSize;
  pbx2.Clear();
  for (int j = 0; j <= state.VisibleCols; ++j) {
    // Column 0 has its label placed left of the box. That pass matters for its separator, whose
    // thick form reaches into view.
    pbx2.SetTextPosition((j - 1) * c + 1, 1);
    pbx2.Print(FitRulerLabel(pbx2, std::to_string(state.LeftCol + j), c - 1));
    pbx2.SetPenWidth(SeparatorWidth(state, state.LeftCol + j));
    pbx2.Line(c * j - 1, -1, c * j - 1, pbx2.height(), kSeparatorColour);
  }
  pbx3.Clear();
  for (int i = 0; i <= state.VisibleRows; ++i) {
    pbx3.SetTextPosition(1, (i - 1) * c);
    const RowRulerLabel label = RowRulerLabelFor(state.TopRow + i, c);
    // Applied to the label's top edge, so that a second line, placed relative to the first, moves
    // with it.
    pbx3.SetTextPosition(pbx3.TextX(), pbx3.TextY() + label.YShift);
    pbx3.Print(label.FirstLine);
    if (label.HasSecondLine) {
      // The line break in Print() has moved down one text height and set x to 0; this restores the
      // margin of 1.
      pbx3.SetTextPosition(1, pbx3.TextY());
      pbx3.Print(label.SecondLine);
    }
    pbx3.SetPenWidth(SeparatorWidth(state, state.TopRow + i));
    pbx3.Line(-1, c * i - 1, pbx3.width(), c * i - 1, kSeparatorColour);
  }
}

void DrawCellMarkers(const GraphState& state, PictureBox& pbx) {
  const int c = state.CellSize;
  const int n = state.Matrix.size();
  if (c <= 0) return;
  // The cells of each kind of marker, blitted from one stamp per shape at
  // this size in the kind's colour. Kept between calls to save allocations.
  struct Kind {
    MarkerShape shape;
    Rgb colour;
    std::vector<std::pair<int, int>> origins;
  };
  static std::array<Kind, 5> kinds{{{MarkerShape::Box, kDiagonalColour, {}},
                                    {MarkerShape::Circle, kEdgeColour, {}},
                                    {MarkerShape::Point, kPathColour, {}},
                                    {MarkerShape::Cross, kConflictColour, {}},
                                    {MarkerShape::Point, kDeadOpenColour, {}}}};
  for (Kind& kind : kinds) kind.origins.clear();
  // Dead open cells are worked out for the whole window at once.
  const DeadOpenCellMap dead =
      state.StrongCheckDisplay ? DeadOpenCellMap::ForView(state) : DeadOpenCellMap();
  for (int i = 1; i <= state.VisibleRows; ++i) {
    const int r = state.TopRow + i;
    if (r < 1 || r > n) continue;
    const std::uint8_t* row = state.Matrix.Row(r);
    const int y = c * (i - 1);
    // Limits j so that LeftCol + j stays within 1..n. With n = 10, a LeftCol of -2 starts at j = 3
    // (column 1), and a LeftCol of 7 ends at j = 3 (column 10).
    const int first = std::max(1, 1 - state.LeftCol);
    const int last = std::min(state.VisibleCols, n - state.LeftCol);
    for (int j = first; j <= last; ++j) {
      const int col = state.LeftCol + j;
      const std::uint8_t code = row[col - 1];
      std::size_t kind = 0;
      // The diagonal is tested first, so its box appears whatever code the cell holds. Off the
      // diagonal, any code above 2 gets the cross.
      if (r == col) {
        kind = 0;
      } else if (code == 0) {
        if (!dead.IsDead(r, col)) continue;
        kind = 4;
      } else {
        kind = code == 1 ? 1 : code == 2 ? 2 : 3;
      }
      kinds[kind].origins.emplace_back(c * (j - 1), y);
    }
  }
  // One call per kind lets all its cells share a single fetch of the image and a single stamp.
  for (const Kind& kind : kinds) {
    if (!kind.origins.empty())
      pbx.PaintMaskAt(MarkerStamp(kind.shape, c), kind.origins, kind.colour);
  }
}

// Paints one cell with the same stamp as the full redraw, so both give identical pixels. The fill
// colour and pen width set here remain on the box afterwards.
void DrawMarker(const GraphState& state, PictureBox& pbx, int view_row, int view_col,
                MarkerShape shape, Rgb colour) {
  const int c = state.CellSize;
  pbx.SetFillColour(colour);
  pbx.SetPenWidth(shape == MarkerShape::Cross ? CrossPenWidth(c) : 1);
  if (c <= 0) return;
  pbx.PaintMask(MarkerStamp(shape, c), c * (view_col - 1), c * (view_row - 1), colour);
}

void DrawSelection(const GraphState& state, PictureBox& pbx) {
  pbx.SetPenWidth(1);
  const PixelRectangle rectangle = SelectionRectangle(state);
  // Painted under the box's current draw mode, which this function leaves as it finds it.
  pbx.FilledRectangle(rectangle.X1, rectangle.Y1, rectangle.X2, rectangle.Y2, kSelectionColour);
}

}  // namespace kelvora
