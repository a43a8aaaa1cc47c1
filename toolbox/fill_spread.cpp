/*
 * Fills a square selection with mirrored pairs of edges and then spreads the fill to cells implied
 * by a fixed reference block of the matrix. All preconditions are checked before the first edit,
 * so a refused run changes nothing. Each placed pair is entered in the small block s, and the
 * product a * s * a names the implied cells; if one of these is blocked both ways round, the pair
 * is withdrawn. The implied cells themselves are toggled only after the whole selection has been
 * walked.
 */
#include "toolbox/fill_spread.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/refused_edits.h"

namespace kelvora {

namespace {

// An m x m block of 16-bit numbers, indexed from 1.
class SmallBlock {
 public:
  explicit SmallBlock(int m)
      : m_(m), values_(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0) {}
  std::int16_t& operator()(int x, int y) { return values_[Index(x, y)]; }
  std::int16_t operator()(int x, int y) const { return values_[Index(x, y)]; }
  int size() const { return m_; }

  // this = left * right, in 16-bit arithmetic.
  void Product(const SmallBlock& left, const SmallBlock& right) {
    std::fill(values_.begin(), values_.end(), std::int16_t{0});
    for (int x = 1; x <= m_; ++x) {
      for (int z = 1; z <= m_; ++z) {
        const std::int16_t factor = left(x, z);
        if (factor == 0) continue;
        for (int y = 1; y <= m_; ++y) {
          (*this)(x, y) = static_cast<std::int16_t>((*this)(x, y) + factor * right(z, y));
        }
      }
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(m_) +
           static_cast<std::size_t>(y - 1);
  }
  int m_;
  std::vector<std::int16_t> values_;
};

RunResult Refused(std::string message) { return {RunEnd::Refused, std::move(message)}; }

RunResult FillAndSpreadSelection(GraphState& state, Host& host, RefusedEdits& refused) {
  LongProcedureGuard guard(state, "Fill & Spread");
  if (!guard.acquired()) return Refused(guard.Refusal().message());
  CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  const int d = state.DoubleDegree;
  const int r0 = state.CursorRow;
  const int c0 = state.CursorCol;
  const int size = state.SelRows;
  const long long m = RoundHalfEven(d / 2.0 - 1);
  if (state.SelRows != state.SelCols || size < 1) {
    return Refused("The selection must be square, of at least one cell, for Fill & Spread; the "
                   "matrix is unchanged.");
  }
  if (size > m) {
    return Refused("The selection must be at most " + std::to_string(std::max(m, 0LL)) + " x " +
                   std::to_string(std::max(m, 0LL)) +
                   " cells, one block between two vertex blocks, for Fill & Spread; the matrix "
                   "is unchanged.");
  }
  if (!matrix.Contains(r0) || !matrix.Contains(c0) || !matrix.Contains(r0 + size - 1) ||
      !matrix.Contains(c0 + size - 1)) {
    return Refused("The selection reaches outside the matrix; the matrix is unchanged.");
  }
  // Entries beyond N can only point at cells outside the matrix, which are
  // skipped: the blocks need no more than N rows.
  const int blocks = static_cast<int>(std::min<long long>(m, n));

  // The reference block: the edges between vertex blocks 2 and 3.
  SmallBlock a(blocks);
  // For d = 8 this is column 12, and the block covers rows 9 to 11 and columns 12 to 14: cell (9,
  // 12) becomes a(1, 1) and cell (11, 14) becomes a(3, 3).
  const long long first_a_col = RoundHalfEven(1.5 * d);
  for (long long r = d + 1; r <= first_a_col - 1 && r <= n; ++r) {
    for (long long c = first_a_col; c <= 2LL * d - 2 && c <= n; ++c) {
      const long long x = r - d;
      const long long y = c - first_a_col + 1;
      if (x < 1 || x > blocks || y < 1 || y > blocks) continue;
      if (matrix(static_cast<int>(r), static_cast<int>(c)) == 1) {
        a(static_cast<int>(x), static_cast<int>(y)) = 1;
      }
    }
  }

  // The implied cell of entry (x, y): row D/2 + R0 + x - 2 rounded half to
  // even, column C0 + y - 1.
  auto implied_row = [&](int x) {
    return RoundHalfEven(d / 2.0 + static_cast<double>(r0 + x - 2));
  };
  auto inside = [&](long long row, long long col) {
    return row >= 1 && row <= n && col >= 1 && col <= n;
  };
  // A cell outside the matrix counts as no obstacle, so it cannot cause a withdrawal.
  auto not_vacancy = [&](long long row, long long col) {
    return inside(row, col) &&
           !matrix.IsVacancy(static_cast<int>(row), static_cast<int>(col), state.DoubleDegree);
  };
  // A refused edit leaves the matrix as it was; the fill goes on.
  auto toggle = [&](long long row, long long col) {
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(col);
    refused.Record(matrix.ToggleEdge(r, c), r, c);
  };

  SmallBlock s(blocks);
  SmallBlock t(blocks);
  SmallBlock u(blocks);
  bool placed = false;
  for (int r = r0; r < r0 + size; ++r) {
    for (int c = c0; c < c0 + size; ++c) {
      // The mirror swaps the offsets within the selection, not the matrix indices: with r0 = 2 and
      // c0 = 10, cell (2, 12) is paired with (4, 10). Both cells must be vacancies before either
      // is toggled.
      const int mirror_row = r0 + c - c0;
      const int mirror_col = c0 + r - r0;
      if (r == c || mirror_row == mirror_col) continue;
      if (!matrix.IsVacancy(mirror_row, mirror_col, state.DoubleDegree) ||
          !matrix.IsVacancy(r, c, state.DoubleDegree)) {
        continue;
      }
      toggle(r, c);
      toggle(mirror_row, mirror_col);
      const int sx = r - r0 + 1;
      const int sy = c - c0 + 1;
      s(sx, sy) = 1;
      s(sy, sx) = 1;
      host.RedrawMatrix();
      // The host may change the matrix during a yield, and with another size the bounds and blocks
      // computed above no longer fit. Edits made so far stay in place.
      if (!host.Yield() || matrix.size() != n) return {RunEnd::Stopped, {}};

      t.Product(a, s);
      u.Product(t, a);
      placed = true;
      bool withdrawn = false;
      for (int x = 1; x <= blocks; ++x) {
        for (int y = 1; y <= blocks; ++y) {
          if (u(x, y) != 1) continue;
          // Entry (x, y) stands for two cells, row implied_row(x) with column c0 + y - 1 and the
          // same with x and y swapped. Either one failing the vacancy test is enough for a clash.
          if (!not_vacancy(implied_row(x), c0 + y - 1) &&
              !not_vacancy(implied_row(y), c0 + x - 1)) {
            continue;
          }
          // Several entries can clash for one pair, and toggling again at the second clash would
          // put the edges back.
          if (!withdrawn) {
            toggle(r, c);
            toggle(mirror_row, mirror_col);
            withdrawn = true;
          }
          s(sx, sy) = 0;
          s(sy, sx) = 0;
          u(x, y) = 0;
          u(y, x) = 0;
        }
      }
    }
  }

  // Works from u as the last placed pair left it; entries zeroed by a clash are passed over.
  if (placed) {
    for (int x = 1; x <= blocks; ++x) {
      for (int y = 1; y <= blocks; ++y) {
        if (u(x, y) != 1) continue;
        const long long row = implied_row(x);
        const long long col = c0 + y - 1;
        if (inside(row, col)) toggle(row, col);
      }
    }
  }
  return {};
}

}  // namespace

// Refused edits are gathered over the whole run and reported once at the end, and only for a run
// that finished.
RunResult FillAndSpread(GraphState& state, Host& host) {
  RefusedEdits refused;
  const RunResult result = FillAndSpreadSelection(state, host, refused);
  if (result.end == RunEnd::Finished) refused.Report(host, "Fill & Spread");
  return result;
}

}  // namespace kelvora
