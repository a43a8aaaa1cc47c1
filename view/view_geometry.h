#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/graph_state.h"
#include "core/host.h"

namespace kelvora {

// The standard colours of the matrix view.
inline constexpr Rgb kSeparatorColour{100, 100, 100};
inline constexpr Rgb kOutsideColour{200, 200, 200};
inline constexpr Rgb kDiagonalColour{0, 0, 0};
inline constexpr Rgb kEdgeColour{100, 100, 200};
inline constexpr Rgb kPathColour{100, 200, 100};
inline constexpr Rgb kConflictColour{200, 100, 100};
inline constexpr Rgb kDeadOpenColour{200, 200, 100};
inline constexpr Rgb kSelectionColour{190, 190, 255};
inline constexpr Rgb kViewBackground{255, 255, 255};

// A matrix cell, 1-based.
struct CellPosition {
  int Row = 0;
  int Col = 0;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The matrix cell that holds pixel (x, y) of the view: both coordinates
// rounded half to even, divided by the cell size truncating toward zero,
// plus the scroll values. A pixel on a separator belongs to the cell on its
// left or above.
CellPosition PixelToCell(double x, double y, int cell_size, int left_col, int top_row);

// Which whole cells fit the view and how far the scroll bars reach.
struct ViewExtent {
  int VisibleRows = 0;
  int VisibleCols = 0;
  int HsbMaximum = 0;
  int VsbMaximum = 0;
  int HsbLargeChange = 0;
  int VsbLargeChange = 0;
  friend bool operator==(const ViewExtent&, const ViewExtent&) = default;
};

// The extent of a view `width` x `height` pixels (rounded half to even) at
// `cell_size` pixels per cell over an n x n matrix. A cell size of 0 fits
// no cell.
ViewExtent ComputeViewExtent(double width, double height, int cell_size, int n);

// Stores the visible counts of `extent` in the state.
void ApplyViewExtent(GraphState& state, const ViewExtent& extent);

// The page step a scroll bar gets for a large change: a large change of 0
// (one visible row or column) pages by 1 cell.
int ScrollPageStep(int large_change);

// The signed extent that reaches from the anchor to a cell `offset` rows or
// columns away: it counts the anchor's own row or column, so it is never 0.
int ExtentFromOffset(int offset);

// The filled rectangle of the selection, corner to corner inclusive, in
// view pixels; the corners are not ordered.
struct PixelRectangle {
  int X1 = 0;
  int Y1 = 0;
  int X2 = 0;
  int Y2 = 0;
  friend bool operator==(const PixelRectangle&, const PixelRectangle&) = default;
};
PixelRectangle SelectionRectangle(const GraphState& state);

// The marker that a cell gets, or nothing for a blank cell.
struct CellMarker {
  MarkerShape Shape = MarkerShape::Box;
  Rgb Colour;
};
std::optional<CellMarker> MarkerForCell(const GraphState& state, int row, int col);

// The marker shape of a name ("Box", "Circle", "Point", "Cross", compared
// exactly); nothing for any other name.
std::optional<MarkerShape> MarkerShapeFromName(std::string_view name);

// The pen width of a cross at a cell size: a fifth of the cell, but at
// least one pixel so that small cells still show their conflicts.
int CrossPenWidth(int cell_size);

// Twips to pixels at `dots_per_inch` (1440 twips to the inch), rounded.
int TwipsToPixels(double twips, double dots_per_inch);

}  // namespace kelvora
