#pragma once

#include <cstdint>
#include <vector>

#include "core/cell_matrix.h"
#include "core/graph_state.h"

namespace kelvora {

// A dead open cell: open (code 0, off the diagonal) although IsVacancy
// rejects it, because an endpoint is saturated or an edge there would close
// a 4-cycle. The view marks these while the "StrongCheck" switch is ticked.
bool IsDeadOpenCell(const CellMatrix& matrix, int double_degree, int row, int col);
inline bool IsDeadOpenCell(const GraphState& state, int row, int col) {
  return IsDeadOpenCell(state.Matrix, state.DoubleDegree, row, col);
}

// The dead open cells of a block of rows and columns, all worked out at once
// for a redraw: the same answers as IsDeadOpenCell, at a fraction of the
// cost of one vacancy test per cell.
//
// On a symmetric matrix, between rows whose only odd code is 1, an open cell
// (r, c) is dead when r or c is saturated, or when c lies in the union of
// the path rows of r's neighbours or of the edge rows of the vertices at a
// path cell of r: a handful of bit-row operations per row of the block,
// restricted to its columns. When the counts are exact the second union
// adds nothing. Rows and columns holding other odd codes take the full test.
class DeadOpenCellMap {
 public:
  DeadOpenCellMap() = default;
  // Rows first_row .. first_row + row_count - 1 and the columns likewise,
  // clipped to 1..N.
  DeadOpenCellMap(const CellMatrix& matrix, int double_degree, int first_row, int row_count,
                  int first_col, int col_count);
  // The visible window of the view: rows TopRow + 1 .. TopRow + VisibleRows,
  // columns LeftCol + 1 .. LeftCol + VisibleCols.
  static DeadOpenCellMap ForView(const GraphState& state);

  // `row` and `col` are matrix numbers; false outside the block.
  bool IsDead(int row, int col) const {
    if (row < first_row_ || row >= first_row_ + rows_ || col < first_col_ ||
        col >= first_col_ + cols_) {
      return false;
    }
    return dead_[static_cast<std::size_t>(row - first_row_) * static_cast<std::size_t>(cols_) +
                 static_cast<std::size_t>(col - first_col_)] != 0;
  }

 private:
  int first_row_ = 1;
  int first_col_ = 1;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<std::uint8_t> dead_;  // row by row
};

}  // namespace kelvora
