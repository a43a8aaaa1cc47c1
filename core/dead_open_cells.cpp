/*
 * Finds the open cells where IsVacancy refuses an edge, for a single cell or for a whole
 * rectangular block. The block form clips its range, marks the saturated columns once, then goes
 * row by row: rows that qualify are answered from a union of other vertices' bit rows, the rest by
 * an IsVacancy call per open cell. The result is a snapshot that does not follow later edits of
 * the matrix.
 */
#include "core/dead_open_cells.h"

#include <algorithm>
#include <cstddef>

#include "core/bit_rows.h"

namespace kelvora {

bool IsDeadOpenCell(const CellMatrix& matrix, int double_degree, int row, int col) {
  // The range test must come first, because the cell access below computes its index unchecked.
  if (!matrix.Contains(row) || !matrix.Contains(col) || row == col) return false;
  return matrix(row, col) == 0 && !matrix.IsVacancy(row, col, double_degree);
}

DeadOpenCellMap::DeadOpenCellMap(const CellMatrix& matrix, int double_degree, int first_row,
                                 int row_count, int first_col, int col_count) {
  const int n = matrix.size();
  // The exclusive ends come from the unclipped starts: first_row -1 with row_count 5 gives row_end
  // 4, which keeps rows 1 to 3.
  const int row_end = std::min(first_row + row_count, n + 1);
  const int col_end = std::min(first_col + col_count, n + 1);
  first_row_ = std::max(first_row, 1);
  first_col_ = std::max(first_col, 1);
  rows_ = std::max(row_end - first_row_, 0);
  cols_ = std::max(col_end - first_col_, 0);
  dead_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), 0);
  // With no columns, end_index - 1 below could wrap around, so an empty block stops here.
  if (rows_ == 0 || cols_ == 0) return;

  // The blocks of the bit rows that hold the block's columns.
  const std::size_t first_index = static_cast<std::size_t>(first_col_ - 1);
  const std::size_t end_index = static_cast<std::size_t>(first_col_ - 1 + cols_);
  const std::size_t first_block = ColumnBlock(first_index);
  const std::size_t blocks = ColumnBlock(end_index - 1) + 1 - first_block;
  std::vector<BitBlock> ball(blocks);
  std::vector<std::uint64_t> saturated(4 * matrix.BitBlocks(), 0);
  // Outside 0..255 no diagonal byte can match, and the cast would wrap 256 to 0 and mark the wrong
  // columns.
  const bool degree_is_a_code = double_degree >= 0 && double_degree <= 255;
  if (degree_is_a_code) {
    bitrows::MarkEqual(matrix.DiagonalCodes(), static_cast<std::size_t>(n),
                       static_cast<std::uint8_t>(double_degree), saturated.data());
  }
  // Columns whose rows hold odd codes other than 1 take the full test.
  std::vector<int> odd_columns;
  for (int c = first_col_; c < first_col_ + cols_; ++c) {
    if (matrix.OddCellsAboveTwo(c) != 0) odd_columns.push_back(c);
  }
  const bool symmetric = matrix.KnownSymmetric();
  const bool exact = matrix.KnownExact();

  for (int i = 0; i < rows_; ++i) {
    const int r = first_row_ + i;
    const std::uint8_t* cells = matrix.Row(r);
    std::uint8_t* out = &dead_[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols_)];
    // Symmetry is needed because bit c in the row of v is read as the cell (c, v).
    const bool whole_row = symmetric && matrix.OddCellsAboveTwo(r) == 0;
    // The union below knows only saturated columns, so a saturated row goes to the full test.
    const bool saturated_row = degree_is_a_code && cells[r - 1] == double_degree;
    if (whole_row && !saturated_row) {
      std::fill(ball.begin(), ball.end(), BitBlock{});
      const BitBlock* own = matrix.BitRow(r);
      // Columns c with an edge of r meeting a path of c: the path rows of
      // r's neighbours. With a path of r meeting an edge of c: the edge rows
      // of the vertices at r's path cells, kept in the edge words.
      for (std::size_t k = 0; k < matrix.BitBlocks(); ++k) {
        for (std::size_t w = 0; w < 4; ++w) {
          const std::size_t base = k * kColumnsPerBlock + w * 64;
          // Each pass clears the lowest set bit: bits 1 and 3 of word 1 in block 0 give the
          // vertices 66 and 68.
          for (std::uint64_t edges = own[k].edge[w]; edges != 0; edges &= edges - 1) {
            const int v = static_cast<int>(base) + __builtin_ctzll(edges) + 1;
            bitrows::OrPaths(ball.data(), matrix.BitRow(v) + first_block, blocks);
          }
          if (exact) continue;
          for (std::uint64_t paths = own[k].path[w]; paths != 0; paths &= paths - 1) {
            const int v = static_cast<int>(base) + __builtin_ctzll(paths) + 1;
            bitrows::OrEdges(ball.data(), matrix.BitRow(v) + first_block, blocks);
          }
        }
      }
      // Without branches on the codes, which follow no pattern.
      const std::uint8_t* codes = cells + (first_col_ - 1);
      for (int j = 0; j < cols_; ++j) {
        const std::size_t index = first_index + static_cast<std::size_t>(j);
        const BitBlock& block = ball[ColumnBlock(index) - first_block];
        const std::uint64_t taken = block.path[ColumnWord(index)] | block.edge[ColumnWord(index)] |
                                    saturated[index / 64];
        out[j] = static_cast<std::uint8_t>((codes[j] == 0) & ((taken >> (index % 64)) & 1));
      }
      // The loop above cannot tell a diagonal code of 0 from an open cell.
      if (r >= first_col_ && r < first_col_ + cols_) out[r - first_col_] = 0;  // the diagonal
      // Must follow the loop over all columns, since it overwrites that loop's answers.
      for (int c : odd_columns) {
        const int j = c - first_col_;
        out[j] = c != r && cells[c - 1] == 0 && !matrix.IsVacancy(r, c, double_degree) ? 1 : 0;
      }
    } else {
      for (int j = 0; j < cols_; ++j) {
        const int c = first_col_ + j;
        // Skipped cells keep the 0 that assign gave them.
        if (c == r || cells[c - 1] != 0) continue;
        out[j] = matrix.IsVacancy(r, c, double_degree) ? 0 : 1;
      }
    }
  }
}

DeadOpenCellMap DeadOpenCellMap::ForView(const GraphState& state) {
  // A window reaching past N is cut by the constructor, and IsDead answers false there.
  return DeadOpenCellMap(state.Matrix, state.DoubleDegree, state.TopRow + 1, state.VisibleRows,
                         state.LeftCol + 1, state.VisibleCols);
}

}  // namespace kelvora
