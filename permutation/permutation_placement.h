#pragma once

#include <cstdint>
#include <vector>

#include "core/cell_matrix.h"
#include "core/permutation_table.h"

namespace kelvora {

// Placing permutation p of `table` into the block with row offset R and
// column offset C means the edges (R + i, C + entry(p, i)), i = 1 .. L.
//
// All or nothing: true when every target cell was open before the call and
// each edge, added in block row order, still fits (EdgeFits) once added;
// otherwise false, and the matrix is exactly as it was. A target outside
// 1..N fails the placement before anything is touched. A target that holds
// an edge when its turn comes (the same edge named twice, in a block on the
// diagonal) is left standing rather than toggled away; EdgeFits still
// decides on it.
bool PlacePermutation(CellMatrix& matrix, int double_degree, const PermutationTable& table,
                      int row_offset, int col_offset, int p);

// Places the first permutation in table order that fits into one block.
// It gives the same matrix as calling PlacePermutation for p = 1, 2, ...
// until one answers true, and works out most of the refusals from the
// block's rows without editing the matrix.
class PermutationPlacer {
 public:
  explicit PermutationPlacer(const PermutationTable& table);

  // The permutation placed (1-based), or 0 when none fits.
  int PlaceFirstFitting(CellMatrix& matrix, int double_degree, int row_offset, int col_offset);

  const PermutationTable& Table() const { return table_; }

 private:
  // Whether PlacePermutation(R, C, p) would succeed, for a block whose rows
  // and columns lie inside the matrix and apart from each other, and a
  // permutation p of 1..L.
  bool WouldPlace(int p);
  // Whether rows R + 1 + r and C + 1 + c, outside the block's rows and
  // columns, would hold a code above 2 once the edge between them is added.
  bool OutsideConflict(int r, int c);

  PermutationTable table_;
  std::vector<bool> proper_;  // entry p - 1: permutation p is one of 1..L

  // The block under trial.
  const CellMatrix* matrix_ = nullptr;
  int double_degree_ = 0;
  int row_offset_ = 0;
  int col_offset_ = 0;
  bool rows_first_ = true;       // the block's rows come before its columns
  std::vector<std::uint8_t> cells_;  // the cells among the 2L vertices
  std::vector<std::uint8_t> trial_;
  std::vector<std::int8_t> outside_;  // per row/column pair: -1 unknown, 0 no, 1 yes
};

}  // namespace kelvora
