/*
 * Converts between view pixels, matrix cells and scroll ranges, and picks the marker for a cell.
 * ComputeViewExtent turns sizes into visible counts, which ApplyViewExtent stores in the state;
 * SelectionRectangle works from the scroll values, cursor and signed extents held there. Nothing
 * here draws.
 */
#include "view/view_geometry.h"

#include "core/dead_open_cells.h"

#include <algorithm>
#include <cmath>

#include "core/number_text.h"

namespace kelvora {

namespace {

// Pixel coordinates far outside any screen; keeps the arithmetic in range.
int RoundedPixel(double value) {
  // The negated comparison also catches NaN, for which every ordered comparison is false, and maps
  // it to the positive limit.
  if (!(std::fabs(value) < 1e9)) return value < 0 ? -1000000000 : 1000000000;
  return static_cast<int>(RoundHalfEven(value));
}

}  // namespace

CellPosition PixelToCell(double x, double y, int cell_size, int left_col, int top_row) {
  if (cell_size <= 0) return {top_row + 1, left_col + 1};
  // With cells of 10 pixels and left_col 3, x = 25 gives 2 + 3 + 1 = column 6.
  return {RoundedPixel(y) / cell_size + top_row + 1, RoundedPixel(x) / cell_size + left_col + 1};
}

ViewExtent ComputeViewExtent(double width, double height, int cell_size, int n) {
  ViewExtent extent;
  if (cell_size > 0) {
    extent.VisibleCols = std::max(0, RoundedPixel(width)) / cell_size;
    extent.VisibleRows = std::max(0, RoundedPixel(height)) / cell_size;
  }
  n = std::max(n, 0);
  // Capping the counts at n keeps both scroll maxima from going negative. For n = 50 and 20
  // visible columns the maximum is 30 and the large change 10.
  extent.VisibleRows = std::min(extent.VisibleRows, n);
  extent.VisibleCols = std::min(extent.VisibleCols, n);
  extent.HsbMaximum = n - extent.VisibleCols;
  extent.VsbMaximum = n - extent.VisibleRows;
  extent.HsbLargeChange = extent.VisibleCols / 2;
  extent.VsbLargeChange = extent.VisibleRows / 2;
  return extent;
}

void ApplyViewExtent(GraphState& state, const ViewExtent& extent) {
  state.VisibleRows = extent.VisibleRows;
  state.VisibleCols = extent.VisibleCols;
}

int ScrollPageStep(int large_change) { return std::max(large_change, 1); }

// Offset 2 gives 3 and offset -2 gives -3.
int ExtentFromOffset(int offset) { return offset >= 0 ? offset + 1 : offset - 1; }

PixelRectangle SelectionRectangle(const GraphState& state) {
  const int c = state.CellSize;
  const int a = state.CursorRow - state.TopRow;
  const int b = state.CursorCol - state.LeftCol;
  const int r = state.SelRows;
  const int s = state.SelCols;
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  if (s >= 0) {
    x = c * (b - 1) - 1;
    dx = c * s - 1;
  } else {
    x = c * b - 1;
    dx = c * s;
  }
  if (r >= 0) {
    y = c * (a - 1);
    dy = c * r - 1;
  } else {
    // Starts at the anchor's bottom edge and runs upward: with c = 10, a = 3 and r = -2, y goes
    // from 29 to 10, covering view rows 2 and 3.
    y = c * a - 1;
    dy = c * r + 1;
  }
  return {x, y, x + dx, y + dy};
}

std::optional<CellMarker> MarkerForCell(const GraphState& state, int row, int col) {
  // The diagonal is decided before the matrix is read, so a code stored there never shows.
  if (row == col) return CellMarker{MarkerShape::Box, kDiagonalColour};
  const std::uint8_t code = state.Matrix(row, col);
  switch (code) {
    case 0:
      // The flag comes first, so the dead-cell test runs only while its display is on.
      if (state.StrongCheckDisplay && IsDeadOpenCell(state, row, col)) {
        return CellMarker{MarkerShape::Point, kDeadOpenColour};
      }
      return std::nullopt;
    case 1:
      return CellMarker{MarkerShape::Circle, kEdgeColour};
    case 2:
      return CellMarker{MarkerShape::Point, kPathColour};
    default:
      return CellMarker{MarkerShape::Cross, kConflictColour};
  }
}

std::optional<MarkerShape> MarkerShapeFromName(std::string_view name) {
  if (name == "Box") return MarkerShape::Box;
  if (name == "Circle") return MarkerShape::Circle;
  if (name == "Point") return MarkerShape::Point;
  if (name == "Cross") return MarkerShape::Cross;
  return std::nullopt;
}

int CrossPenWidth(int cell_size) { return std::max(cell_size / 5, 1); }

int TwipsToPixels(double twips, double dots_per_inch) {
  // At 96 dots per inch, 720 twips become 48 pixels.
  return RoundedPixel(twips * dots_per_inch / 1440.0);
}

}  // namespace kelvora
