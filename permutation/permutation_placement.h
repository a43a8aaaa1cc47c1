#pragma once

#include <cstdint>
#include <vector>

#include "core/cell_matrix.h"
#include "core/permutation_table.h"
#include "core/refused_edits.h"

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
// decides on it. An edge that the cell codes refuse (a code would leave
// 0..255) fails the placement too, and is noted in `refused` when given.
bool PlacePermutation(CellMatrix& matrix, int double_degree, const PermutationTable& table,
                      int row_offset, int col_offset, int p, RefusedEdits* refused = nullptr);

// Places the first permutation in table order that fits into one block.
// It gives the same matrix as calling PlacePermutation for p = 1, 2, ...
// until one answers true, and works out most of the refusals from the
// block's rows without editing the matrix.
class PermutationPlacer {
 public:
  explicit PermutationPlacer(const PermutationTable& table);

  // The permutation placed (1-based), or 0 when none fits.
  int PlaceFirstFitting(CellMatrix& matrix, int double_degree, int row_offset, int col_offset,
                        RefusedEdits* refused = nullptr);

  const PermutationTable& Table() const { return table_; }

 private:
  // What PlacePermutation(R, C, p) would do, for a block whose rows and
  // columns lie inside the matrix and apart from each other, and a
  // permutation p of 1..L. Unsure where the cell codes might refuse an edge.
  enum class Outlook : std::uint8_t { Fails, Fits, Unsure };
  Outlook WouldPlace(int p);
  // Whether rows R + 1 + r and C + 1 + c, outside the block's rows and
  // columns, would hold a code above 2 once the edge between them is added.
  bool OutsideConflict(int r, int c);
  // Whether the row of the block's vertex `local` (0..2L - 1, ascending)
  // holds a code of 254 or more, which an added edge could push past 255.
  bool TopCode(int local);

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
  // What is known of each row/column pair and each row: -1 unknown, 0 no, 1 yes.
  std::vector<std::int8_t> outside_;
  std::vector<std::int8_t> top_code_;
};

}  // namespace kelvora
