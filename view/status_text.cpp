#include "view/status_text.h"

#include <cstdlib>

namespace kelvora {

std::int32_t CountSelectedNodes(const GraphState& state) {
  if (state.SelRows == 0 || state.SelCols == 0) return 0;
  const int sr = state.SelRows > 0 ? 1 : -1;
  const int sc = state.SelCols > 0 ? 1 : -1;
  std::int32_t count = 0;
  for (int k = 0; k < std::abs(state.SelRows); ++k) {
    const int r = state.CursorRow + k * sr;
    if (!state.Matrix.Contains(r)) continue;
    for (int m = 0; m < std::abs(state.SelCols); ++m) {
      const int c = state.CursorCol + m * sc;
      // Cells outside 1..N hold nothing to count.
      if (state.Matrix.Contains(c) && state.Matrix(r, c) == 1) ++count;
    }
  }
  return count;
}

std::string PositionPanelText(const GraphState& state) {
  return "Position: (" + std::to_string(state.CursorRow) + "," + std::to_string(state.CursorCol) +
         ")  ";
}

std::string SelectionPanelText(const GraphState& state) {
  return "Selection: " + std::to_string(std::abs(state.SelCols)) + "x" +
         std::to_string(std::abs(state.SelRows)) + "  ";
}

std::string NodesPanelText(const GraphState& state) {
  return "Nodes: " + std::to_string(state.NodeCount) + "  ";
}

}  // namespace kelvora
