/*
 * Gives the permutation procedures a slow reference to be compared with. One placement turns
 * permutation p of the table into cells below and to the right of two offsets, adds them edge by
 * edge, and either keeps them all or restores the matrix. First fitting tries p from 1 upwards,
 * and the sweeps call it block after block. The order of blocks therefore shapes the result, since
 * an edge placed early can make a later one unfit.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/cell_matrix.h"
#include "core/permutation_table.h"
#include "core/refused_edits.h"

namespace kelvora::testing {

// The placement step by step, as the matrix model describes it, with no
// short cuts: every edge added and tested in turn, and a refused placement
// put back from a copy of the whole matrix. The procedures under test must
// leave exactly the matrix this leaves, and note the same refused edits.
inline bool PlainPlacePermutation(CellMatrix& matrix, int double_degree,
                                  const PermutationTable& table, int row_offset, int col_offset,
                                  int p, RefusedEdits* refused = nullptr) {
  if (p < 1 || p > table.Count()) return false;
  // All targets are gathered and bounds checked before the first edit, so the early returns up to
  // the copy need no rollback.
  std::vector<std::pair<int, int>> targets;
  for (int i = 1; i <= table.Length(); ++i) {
    const int row = row_offset + i;
    const int col = col_offset + table(p, i);
    if (row < 1 || row > matrix.size() || col < 1 || col > matrix.size()) return false;
    targets.emplace_back(row, col);
  }
  for (const auto& [row, col] : targets) {
    if (matrix(row, col) != 0) return false;
  }
  const CellMatrix before = matrix;
  for (const auto& [row, col] : targets) {
    // The targets were all 0 at the start, so a 1 here was set by this same placement through the
    // mirror cell. With (1, 2) and (2, 1) both targeted, a second toggle would take the edge out
    // again.
    if (matrix(row, col) != 1) {
      const EditResult result = matrix.ToggleEdge(row, col);
      if (result != EditResult::Done) {
        if (refused != nullptr) refused->Record(result, row, col);
        matrix = before;
        return false;
      }
    }
    if (!matrix.EdgeFits(row, col, double_degree)) {
      matrix = before;
      return false;
    }
  }
  return true;
}

// Returns the first p that fits, or 0 for none; edits refused on the way to it stay recorded in
// refused.
inline int PlainFirstFitting(CellMatrix& matrix, int double_degree, const PermutationTable& table,
                             int row_offset, int col_offset, RefusedEdits* refused = nullptr) {
  for (int p = 1; p <= table.Count(); ++p) {
    if (PlainPlacePermutation(matrix, double_degree, table, row_offset, col_offset, p, refused))
      return p;
  }
  return 0;
}

// In the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int RoundedHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The blocks (r, c) of the four sweeps over B = N / 5 rounded, in the order
// they are visited.
enum class PlainSweep { Row, Column, RowInverse, ColumnInverse };

inline std::vector<std::pair<int, int>> PlainSweepBlocks(int n, PlainSweep sweep) {
  // Rounding up can add a block that reaches past the matrix: n = 13 gives 2.6, so b = 3. The
  // bounds check of the placement then refuses what does not lie inside.
  const int b = RoundedHalfEven(n / 5.0);
  std::vector<std::pair<int, int>> blocks;
  for (int outer = 1; outer <= b; ++outer) {
    switch (sweep) {
      case PlainSweep::Row:
        for (int c = outer; c <= b; ++c) blocks.emplace_back(outer, c);
        break;
      case PlainSweep::Column:
        for (int r = 1; r <= outer; ++r) blocks.emplace_back(r, outer);
        break;
      case PlainSweep::RowInverse:
        for (int c = b; c >= outer; --c) blocks.emplace_back(outer, c);
        break;
      case PlainSweep::ColumnInverse:
        for (int r = outer; r >= 1; --r) blocks.emplace_back(r, outer);
        break;
    }
  }
  return blocks;
}

inline void PlainBlockSweep(CellMatrix& matrix, int double_degree, const PermutationTable& table,
                            PlainSweep sweep) {
  const int length = table.Length();
  for (const auto& [r, c] : PlainSweepBlocks(matrix.size(), sweep)) {
    PlainFirstFitting(matrix, double_degree, table, (r - 1) * length, (c - 1) * length);
  }
}

inline void PlainSuperBlockSweep(CellMatrix& matrix, int double_degree,
                                 const PermutationTable& table) {
  const int n = matrix.size();
  // d is the distance between two super blocks of fifty and s the first of them: n = 150 visits
  // the pairs (1, 2), (2, 3), then (1, 3).
  for (int d = 1; d <= RoundedHalfEven(n / 50.0 - 1); ++d) {
    for (int s = 1; s <= RoundedHalfEven(n / 50.0 - d); ++s) {
      // Marks block columns, not block rows: a filled column is skipped for the later values of a,
      // while one a may fill several columns.
      std::array<bool, 10> taken{};
      for (int a = 1; a <= 46; a += 5) {
        for (int b = 1; b <= 46; b += 5) {
          bool& column = taken[static_cast<std::size_t>((b - 1) / 5)];
          if (!column) {
            column = PlainFirstFitting(matrix, double_degree, table, 50 * (s - 1) + a - 1,
                                       50 * (s + d - 1) + b - 1) > 0;
          }
        }
      }
    }
  }
}

// Every permutation of 1..length in lexicographic order, as a table.
inline PermutationTable AllPermutations(int length) {
  std::vector<std::uint8_t> entries(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) entries[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  std::vector<std::vector<std::uint8_t>> all;
  // The entries start sorted, so the loop meets each order once and ends when next_permutation
  // wraps round: length 3 gives six rows, from 1 2 3 to 3 2 1.
  do {
    all.push_back(entries);
  } while (std::next_permutation(entries.begin(), entries.end()));
  PermutationTable table(static_cast<int>(all.size()), length);
  for (std::size_t p = 0; p < all.size(); ++p) {
    for (int i = 0; i < length; ++i)
      table.Set(static_cast<int>(p) + 1, i + 1, all[p][static_cast<std::size_t>(i)]);
  }
  return table;
}

}  // namespace kelvora::testing
