/*
 * Turns the graph state into status bar text and counts the cells coded 1 in the selection. The
 * functions only read the state; the nodes panel prints the stored NodeCount instead of counting
 * the matrix.
 */
#include "view/status_text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kelvora {

std::int32_t CountSelectedNodes(const GraphState& state) {
  if (state.SelRows == 0 || state.SelCols == 0) return 0;
  // The rows and columns the signed extents cover, clipped to 1..N: cells
  // outside the matrix hold nothing to count.
  auto span = [](int anchor, int extent) {
    // Anchor 5 with extent 3 covers 5..7; with extent -3 it covers 3..5. The anchor itself is
    // included either way.
    return extent > 0 ? std::pair(anchor, anchor + extent - 1)
                      : std::pair(anchor + extent + 1, anchor);
  };
  const int n = state.Matrix.size();
  auto [first_row, last_row] = span(state.CursorRow, state.SelRows);
  auto [first_col, last_col] = span(state.CursorCol, state.SelCols);
  // Clipping also keeps the row number and the zero-based column index below within the matrix.
  first_row = std::max(first_row, 1);
  last_row = std::min(last_row, n);
  first_col = std::max(first_col, 1);
  last_col = std::min(last_col, n);
  std::int32_t count = 0;
  for (int r = first_row; r <= last_row; ++r) {
    const std::uint8_t* row = state.Matrix.Row(r);
    for (int c = first_col; c <= last_col; ++c) count += row[c - 1] == 1;
  }
  return count;
}

std::string PositionPanelText(const GraphState& state) {
  return "Position: (" + std::to_string(state.CursorRow) + "," + std::to_string(state.CursorCol) +
         ")  ";
}

std::string SelectionPanelText(const GraphState& state) {
  // The sign only gives the direction from the anchor, so it is dropped.
  return "Selection: " + std::to_string(std::abs(state.SelCols)) + "x" +
         std::to_string(std::abs(state.SelRows)) + "  ";
}

std::string NodesPanelText(const GraphState& state) {
  return "Nodes: " + std::to_string(state.NodeCount) + "  ";
}

}  // namespace kelvora
