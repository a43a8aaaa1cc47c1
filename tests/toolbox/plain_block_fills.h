/*
 * Runs three fills, SmartFill, FillAll2 and FillAndSpread, on its own copy of a matrix and records
 * what a user would see as lines in one log, so the order of yields, redraws and circles is part
 * of the result. The fills share the cursor, selection and scroll fields: a caller sets them
 * before SmartFill or FillAndSpread, while FillAll2 moves the cursor and selection itself and runs
 * SmartFill once per block. Matrix() hands back the outcome for comparison.
 */
#pragma once

// The block fills written out step by step, as plainly as they read: every
// cell weighed by a trial edge every time, loops over the shared cursor.
// The fast procedures must reproduce their matrices and everything they
// show, call for call.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/cell_matrix.h"
#include "tests/core/reference_matrix.h"

namespace kelvora::testing {

// Halves go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. By then llround
// only converts a whole value; used alone it would turn 2.5 into 3 and change block sizes for odd
// d.
inline long long PlainRound(double value) { return std::llround(std::nearbyint(value)); }

// What a block fill shows and asks, one line per call: "yield",
// "caption Toolbox (c)", "circle row,col", "redraw top,left cursor
// row,col selection rows,cols", "selection".
using CallLog = std::vector<std::string>;

struct PlainWorkbench {
  explicit PlainWorkbench(const CellMatrix& matrix, int double_degree)
      : m(matrix.size()), d(double_degree) {
    m.block = matrix.ToColumnMajor();
  }

  ReferenceMatrix m;
  // Compared with diagonal cells, which hold twice a vertex's degree: d = 6 means three edges per
  // vertex.
  int d;
  int cursor_row = 1;
  int cursor_col = 1;
  int sel_rows = 1;
  int sel_cols = 1;
  int top_row = 0;
  int left_col = 0;
  int visible_rows = 0;
  int visible_cols = 0;
  CallLog log;
  // Called after every yield with the number of yields so far.
  std::function<void(int)> on_yield;
  int yields = 0;

  bool Inside(int r, int c) const { return r >= 1 && r <= m.n && c >= 1 && c <= m.n; }

  void Yield() {
    log.push_back("yield");
    // Counted and logged before the callback, which therefore first receives 1.
    ++yields;
    if (on_yield) on_yield(yields);
  }
  void Redraw() {
    log.push_back("redraw " + std::to_string(top_row) + "," + std::to_string(left_col) +
                  " cursor " + std::to_string(cursor_row) + "," + std::to_string(cursor_col) +
                  " selection " + std::to_string(sel_rows) + "," + std::to_string(sel_cols));
  }

  // Expects the edge a-b to be in the matrix already, so a diagonal equal to d still passes.
  // Elsewhere in the two rows a code above 2 means the edge does not fit.
  bool EdgeFits(int a, int b) {
    if (m.M(b, b) > d || m.M(a, a) > d) return false;
    for (int i = 1; i <= m.n; ++i) {
      if (i != a && m.M(a, i) > 2) return false;
      if (i != b && m.M(b, i) > 2) return false;
    }
    return true;
  }
  bool IsVacancy(int a, int b) {
    if (a == b) return false;
    if (!(m.M(a, a) != d && m.M(a, b) == 0 && m.M(b, b) != d)) return false;
    for (int i = 1; i <= m.n; ++i) {
      // The product is cut to a byte first: codes 1 and 2 give 2 and rule the cell out, and so
      // would 6 times 43, since 258 wraps to 2.
      if (static_cast<std::uint8_t>(m.M(b, i) * m.M(a, i)) == 2) return false;
    }
    return true;
  }
  // Place a trial edge, test it, take it away again. An edge that cannot be
  // placed (a code would leave the byte) does not fit.
  bool TrialFits(int a, int b) {
    // Saving the whole block keeps the undo independent of which cells ToggleEdge touched, or how
    // far it came before failing.
    const std::vector<std::uint8_t> before = m.block;
    const bool placed = m.ToggleEdge(a, b);
    const bool fits = placed && EdgeFits(a, b);
    m.block = before;
    return fits;
  }
  // An edit that would take a code out of the byte is not made.
  void Toggle(int a, int b) {
    const std::vector<std::uint8_t> before = m.block;
    if (!m.ToggleEdge(a, b)) m.block = before;
  }

  // Smart Fill --------------------------------------------------------------

  std::map<std::pair<int, int>, int> blocked;
  std::vector<int> counts;

  int R0() const { return cursor_row; }
  int C0() const { return cursor_col; }
  void Mark(int r, int c) { blocked[{r, c}] = 1; }
  // The mirror swaps the row and column offsets within the block. With the cursor at 7,9 the cell
  // 8,11 has offsets 1 and 2, so its mirror is 9,10.
  void MarkWithMirror(int r, int c) {
    Mark(r, c);
    Mark(R0() + c - C0(), C0() + r - R0());
  }

  void MarkBlockedCells() {
    blocked.clear();
    const int rows = sel_rows;
    const int cols = sel_cols;
    for (int r = R0(); r <= R0() + rows - 1; ++r) {
      for (int c = C0(); c <= C0() + cols - 1; ++c) {
        if (!Inside(r, c)) {
          MarkWithMirror(r, c);  // outside the matrix: blocked
        } else if (r != c && m.M(r, c) == 0) {
          if (!TrialFits(r, c)) MarkWithMirror(r, c);
        } else if (r != c && m.M(r, c) == 1) {
          // An edge already present takes its whole row and column of the selection out, not just
          // itself and its mirror.
          for (int i = R0(); i <= R0() + sel_rows - 1; ++i) Mark(i, c);
          for (int j = C0(); j <= C0() + sel_cols - 1; ++j) Mark(r, j);
        } else {
          MarkWithMirror(r, c);
        }
      }
    }
  }

  // The first pass visits the whole selection, not just row r, because edges placed since the last
  // call can make more trials fail; it marks those cells and counts the blocked cells per column.
  // The second pass takes, among the columns still free in row r, the one with the highest count.
  // Returns 0 when row r has no free cell.
  int PickColumn(int r) {
    counts.assign(static_cast<std::size_t>(sel_cols), 0);
    const int last_col = C0() + sel_cols - 1;
    for (int c = C0(); c <= last_col; ++c) {
      for (int s = R0(); s <= R0() + sel_rows - 1; ++s) {
        int& count = counts[static_cast<std::size_t>(c - C0())];
        if (blocked[{s, c}] != 0 || !Inside(s, c) || m.M(s, c) != 0 || s == c) {
          Mark(s, c);
          ++count;
        } else if (!TrialFits(s, c)) {
          Mark(s, c);
          ++count;
        }
        Yield();
      }
      log.push_back("caption Toolbox (" + std::to_string(c) + ")");
    }
    int result = 0;
    for (int c = C0(); c <= last_col; ++c) {
      if (blocked[{r, c}] != 0) continue;
      // Only a strictly higher count replaces the choice, so ties keep the leftmost: counts 2, 3,
      // 3, all free in row r, pick the second column.
      if (result == 0) {
        result = c;
      } else if (counts[static_cast<std::size_t>(c - C0())] >
                 counts[static_cast<std::size_t>(result - C0())]) {
        result = c;
      }
    }
    return result;
  }

  void SmartFill() {
    MarkBlockedCells();
    const int last_row = R0() + sel_rows - 1;
    for (int r = R0(); r <= last_row; ++r) {
      const int c = PickColumn(r);
      if (c == 0) continue;
      Toggle(r, c);
      Toggle(R0() + c - C0(), C0() + r - R0());
      log.push_back("circle " + std::to_string(r - top_row) + "," + std::to_string(c - left_col));
      log.push_back("circle " + std::to_string(R0() + c - C0() - top_row) + "," +
                    std::to_string(C0() + r - R0() - left_col));
      // Marking the mirrors as well closes the partner edge's row and column, so a later row
      // cannot pick a cell there.
      for (int i = R0(); i <= R0() + sel_rows - 1; ++i) {
        Mark(i, c);
        Mark(R0() + c - C0(), C0() + i - R0());
      }
      for (int j = C0(); j <= C0() + sel_cols - 1; ++j) {
        Mark(r, j);
        Mark(R0() + j - C0(), C0() + r - R0());
      }
      Yield();
    }
    Redraw();
  }

  // The last block Fill All 2 filled (row, column), 0 when none.
  int last_block_row = 0;
  int last_block_col = 0;

  // Walks square blocks of side mm, columns left to right and rows bottom to top within them. With
  // d = 6, mm is 2 and first is 9, so the blocks start at 7,9, then 9,11 and 7,11. The side must
  // be at least 1 (d = 4 gives 1), as it is also the step of both loops.
  void FillAll2() {
    const int mm = static_cast<int>(PlainRound(d / 2.0 - 1));
    sel_rows = mm;
    sel_cols = mm;
    const int n = m.n;
    const int first = static_cast<int>(PlainRound(1.5 * d));
    // The cursor itself is the loop variable because SmartFill reads its block's position from it.
    for (cursor_col = first; cursor_col <= n; cursor_col += mm) {
      // Puts the block's first column at window position 2, except near the right edge. With n =
      // 20 and 10 visible columns, cursor column 9 gives 7, while column 13 gives 20 - 10 = 10.
      left_col = visible_cols + cursor_col - 2 < n ? cursor_col - 2 : n - visible_cols;
      for (cursor_row = cursor_col - mm; cursor_row >= d + 1; cursor_row -= mm) {
        top_row = visible_rows + cursor_row - 2 < n ? cursor_row - 2 : n - visible_rows;
        Redraw();
        Yield();
        log.push_back("selection");
        Yield();
        SmartFill();
        // Saved here because the loops leave the cursor past the last block.
        last_block_row = cursor_row;
        last_block_col = cursor_col;
      }
    }
  }

  // Fill & Spread -----------------------------------------------------------

  void FillAndSpread() {
    // Tries vacant cells of the selection together with their mirrors, keeps the placed pattern in
    // s, and computes u = a × s × a to see where it would spread. A pair whose spread meets a
    // taken cell is withdrawn. The selection must fit in mm by mm cells, because offsets from the
    // cursor index the arrays.
    const int mm = static_cast<int>(PlainRound(d / 2.0 - 1));
    auto index = [mm](int x, int y) { return (x - 1) * mm + (y - 1); };
    std::vector<std::int16_t> a(static_cast<std::size_t>(mm * mm), 0);
    std::vector<std::int16_t> s(a.size(), 0);
    std::vector<std::int16_t> t(a.size(), 0);
    std::vector<std::int16_t> u(a.size(), 0);
    const int first_a_col = static_cast<int>(PlainRound(1.5 * d));
    for (int r = d + 1; r <= first_a_col - 1; ++r) {
      for (int c = first_a_col; c <= 2 * d - 2; ++c) {
        const int x = r - d;
        const int y = c - first_a_col + 1;
        // Odd D: the rounded bounds reach past the m x m block.
        if (!Inside(r, c) || x > mm || y > mm) continue;
        if (m.M(r, c) == 1) a[static_cast<std::size_t>(index(x, y))] = 1;
      }
    }
    // Row x of the target block: with d = 6 and the cursor in row 7, x = 1 gives row 9, just under
    // a selection of two rows.
    auto p_row = [&](int x) { return static_cast<int>(PlainRound(d / 2.0 + R0() + x - 2)); };
    // Cells outside the matrix count as vacant, so they cause no withdrawal; the final loop leaves
    // them out.
    auto vacant = [&](int row, int col) { return !Inside(row, col) || IsVacancy(row, col); };
    bool placed = false;
    for (int r = R0(); r <= R0() + sel_rows - 1; ++r) {
      for (int c = C0(); c <= C0() + sel_cols - 1; ++c) {
        const int mr = R0() + c - C0();
        const int mc = C0() + r - R0();
        if (r == c || mr == mc || !IsVacancy(mr, mc) || !IsVacancy(r, c)) continue;
        Toggle(r, c);
        Toggle(mr, mc);
        s[static_cast<std::size_t>(index(r - R0() + 1, c - C0() + 1))] = 1;
        s[static_cast<std::size_t>(index(c - C0() + 1, r - R0() + 1))] = 1;
        Redraw();
        Yield();
        for (int x = 1; x <= mm; ++x) {
          for (int y = 1; y <= mm; ++y) {
            int sum = 0;
            for (int z = 1; z <= mm; ++z) {
              sum += a[static_cast<std::size_t>(index(x, z))] *
                     s[static_cast<std::size_t>(index(z, y))];
            }
            t[static_cast<std::size_t>(index(x, y))] = static_cast<std::int16_t>(sum);
          }
        }
        for (int x = 1; x <= mm; ++x) {
          for (int y = 1; y <= mm; ++y) {
            int sum = 0;
            for (int z = 1; z <= mm; ++z) {
              sum += t[static_cast<std::size_t>(index(x, z))] *
                     a[static_cast<std::size_t>(index(z, y))];
            }
            u[static_cast<std::size_t>(index(x, y))] = static_cast<std::int16_t>(sum);
          }
        }
        placed = true;
        bool withdrawn = false;
        for (int x = 1; x <= mm; ++x) {
          for (int y = 1; y <= mm; ++y) {
            if (u[static_cast<std::size_t>(index(x, y))] != 1) continue;
            if (vacant(p_row(x), C0() + y - 1) && vacant(p_row(y), C0() + x - 1)) continue;
            // The pair is toggled back once, since a second conflict would otherwise put the edges
            // in again.
            if (!withdrawn) {
              Toggle(r, c);
              Toggle(mr, mc);
              withdrawn = true;
            }
            s[static_cast<std::size_t>(index(r - R0() + 1, c - C0() + 1))] = 0;
            s[static_cast<std::size_t>(index(c - C0() + 1, r - R0() + 1))] = 0;
            u[static_cast<std::size_t>(index(x, y))] = 0;
            u[static_cast<std::size_t>(index(y, x))] = 0;
          }
        }
      }
    }
    if (!placed) return;
    // Spreads u as the last tried pair left it, without the entries a withdrawal cleared. An entry
    // must be exactly 1; larger sums are passed over.
    for (int x = 1; x <= mm; ++x) {
      for (int y = 1; y <= mm; ++y) {
        if (u[static_cast<std::size_t>(index(x, y))] != 1) continue;
        if (Inside(p_row(x), C0() + y - 1)) Toggle(p_row(x), C0() + y - 1);
      }
    }
  }

  CellMatrix Matrix() const { return m.ToCellMatrix(); }
};

}  // namespace kelvora::testing
