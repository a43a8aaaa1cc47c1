/*
 * Turns pointer positions into the mouse cell, the selection and single edge edits, all kept in
 * the GraphState passed in. SetMouseCell has to run first, since dragging, anchoring, the tip and
 * the double-click edit read the mouse cell it stores. A press then resets the extents and sets
 * the anchor, from which a drag measures its signed extents.
 */
#include "mainwindow/mouse_selection.h"

#include <algorithm>

#include "view/view_geometry.h"

namespace kelvora {

namespace {

// Saturates instead of wrapping, so a pixel far outside the view gives a cell at the 16-bit limit,
// not one on the opposite side.
std::int16_t ToCell(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// TopRow and LeftCol name the cell just before the first visible one: with LeftCol 4 and
// VisibleCols 10, column 14 is the last that passes.
bool MouseCellVisible(const GraphState& state) {
  return state.MouseCol - state.LeftCol <= state.VisibleCols &&
         state.MouseRow - state.TopRow <= state.VisibleRows;
}

}  // namespace

void SetMouseCell(GraphState& state, double x, double y, int hsb_value, int vsb_value) {
  const CellPosition cell = PixelToCell(x, y, state.CellSize, hsb_value, vsb_value);
  state.MouseRow = ToCell(cell.Row);
  state.MouseCol = ToCell(cell.Col);
}

bool OutsideMatrixArea(const GraphState& state, double x, double y) {
  const int c = state.CellSize;
  return x < 0 || y < 0 || x >= state.VisibleCols * c || y >= state.VisibleRows * c;
}

bool DragSelection(GraphState& state, double x, double y) {
  const int c = state.CellSize;
  // A pointer past an edge is pulled back to the nearest drawn cell: with cell size 12 and 10
  // visible columns, x = 120 gives LeftCol + 10.
  if (x < 0) state.MouseCol = ToCell(state.LeftCol + 1);
  if (y < 0) state.MouseRow = ToCell(state.TopRow + 1);
  if (x >= state.VisibleCols * c) state.MouseCol = ToCell(state.LeftCol + state.VisibleCols);
  if (y >= state.VisibleRows * c) state.MouseRow = ToCell(state.TopRow + state.VisibleRows);
  const int rows = ExtentFromOffset(state.MouseRow - state.CursorRow);
  const int cols = ExtentFromOffset(state.MouseCol - state.CursorCol);
  if (rows == state.SelRows && cols == state.SelCols) return false;
  state.SelRows = ToCell(rows);
  state.SelCols = ToCell(cols);
  return true;
}

std::string CellTipText(const GraphState& state, double x, double y) {
  if (OutsideMatrixArea(state, x, y) || !state.Matrix.Contains(state.MouseRow) ||
      !state.Matrix.Contains(state.MouseCol)) {
    return {};
  }
  return "(" + std::to_string(state.MouseRow) + "," + std::to_string(state.MouseCol) +
         ") = " + std::to_string(state.Matrix(state.MouseRow, state.MouseCol));
}

void StartSelection(GraphState& state) {
  state.SelRows = 1;
  state.SelCols = 1;
  state.SelectionVisible = false;
}

bool PlaceAnchor(GraphState& state, PointerButton button) {
  switch (button) {
    case PointerButton::Left:
      if (!MouseCellVisible(state)) return false;
      state.CursorRow = state.MouseRow;
      state.CursorCol = state.MouseCol;
      return true;
    case PointerButton::Right:
      state.CursorRow = 1;
      state.CursorCol = 1;
      return true;
    default:
      return true;
  }
}

bool EditCellByHand(GraphState& state) {
  const int row = state.MouseRow;
  const int col = state.MouseCol;
  if (!MouseCellVisible(state)) return false;
  // Cells outside the matrix (never under a visible pixel) change nothing.
  if (row == col || !state.Matrix.Contains(row) || !state.Matrix.Contains(col)) return false;
  const std::uint8_t code = state.Matrix(row, col);
  // A toggle that does not end in Done counts as no change too.
  if (code != 0 && code != 1) return false;
  return state.Matrix.ToggleEdge(row, col) == EditResult::Done;
}

}  // namespace kelvora
