#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/graph_state.h"

namespace kelvora {

// A rectangle of matrix cells, bounds included, rows and columns ascending.
struct CellRect {
  int FirstRow = 1;
  int LastRow = 0;
  int FirstCol = 1;
  int LastCol = 0;

  int Rows() const { return LastRow - FirstRow + 1; }
  int Cols() const { return LastCol - FirstCol + 1; }
  std::int32_t Cells() const { return static_cast<std::int32_t>(Rows()) * Cols(); }
};

// The cells the signed selection extents cover, whatever their signs.
CellRect SelectionRect(const GraphState& state);

// The part of the selection that lies inside 1..N; nothing when no cell of
// it does (or an extent is 0).
std::optional<CellRect> SelectionInsideMatrix(const GraphState& state);

// The codes of the selection's cells inside the matrix as text: one line a
// row (top to bottom), the codes of a row separated by tabs, every line
// ended by a line feed. Empty when no cell of it lies inside.
std::string SelectionCodesText(const GraphState& state);

}  // namespace kelvora
