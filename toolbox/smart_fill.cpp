#include "toolbox/smart_fill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/refused_edits.h"

namespace kelvora {

namespace {

RunResult Refused(std::string message) { return {RunEnd::Refused, std::move(message)}; }
RunResult Stopped() { return {RunEnd::Stopped, {}}; }

// One Smart Fill over a square block whose top-left cell is (first_row,
// first_col), fixed at the start.
//
// Whether an edge fits in a cell depends only on the two rows of its
// vertices, so a cell once found usable stays usable until one of those
// rows changes. The fill tracks which rows its own toggles change, and
// anything else that edits the matrix while it yields shows in the
// matrix's revision, which makes every cell be weighed again.
class SmartFillRun {
 public:
  SmartFillRun(GraphState& state, Host& host, RefusedEdits& refused, int first_row,
               int first_col, int size)
      : state_(state),
        host_(host),
        refused_(refused),
        matrix_(state.Matrix),
        n_(state.Matrix.size()),
        double_degree_(state.DoubleDegree),
        r0_(first_row),
        c0_(first_col),
        size_(size),
        cells_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)),
        blocked_(cells_, 0),
        usable_(cells_, 0),
        counts_(static_cast<std::size_t>(size), 0) {}

  // False when stopped by a yield.
  bool Run() {
    MarkBlockedCells();
    for (int r = r0_; r < r0_ + size_; ++r) {
      const std::optional<int> picked = PickColumn(r);
      if (!picked) return Finish(false);
      const int c = *picked;
      if (c == 0) continue;
      const int mirror_row = r0_ + c - c0_;
      const int mirror_col = c0_ + r - r0_;
      ToggleTracked(r, c);
      ToggleTracked(mirror_row, mirror_col);
      host_.DrawMarker(r - state_.TopRow, c - state_.LeftCol, MarkerShape::Circle,
                       kSmartFillColour);
      host_.DrawMarker(mirror_row - state_.TopRow, mirror_col - state_.LeftCol,
                       MarkerShape::Circle, kSmartFillColour);
      for (int i = 0; i < size_; ++i) {
        Block(i, c - c0_);
        Block(c - c0_, i);
        Block(r - r0_, i);
        Block(i, r - r0_);
      }
      if (!GoOn()) return Finish(false);
    }
    host_.RedrawMatrix();
    return Finish(true);
  }

 private:
  std::size_t At(int row_offset, int col_offset) const {
    return static_cast<std::size_t>(row_offset) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(col_offset);
  }
  void Block(int row_offset, int col_offset) { blocked_[At(row_offset, col_offset)] = 1; }
  void BlockWithMirror(int row_offset, int col_offset) {
    Block(row_offset, col_offset);
    Block(col_offset, row_offset);
  }
  bool Inside(int row, int col) const { return matrix_.Contains(row) && matrix_.Contains(col); }

  bool GoOn() { return host_.Yield() && state_.Matrix.size() == n_; }

  // The blocked map stays in GaussMatrix, as the fill left it.
  bool Finish(bool finished) {
    state_.GaussMatrix.Resize(size_, size_);
    for (int i = 0; i < size_; ++i) {
      for (int j = 0; j < size_; ++j) state_.GaussMatrix(i + 1, j + 1) = blocked_[At(i, j)];
    }
    return finished;
  }

  // Forgets every usable cell when something else edited the matrix.
  void Synchronise() {
    if (matrix_.Revision() == revision_) return;
    std::fill(usable_.begin(), usable_.end(), std::uint8_t{0});
    revision_ = matrix_.Revision();
  }

  // An open cell off the diagonal where an added edge fits. (row, col)
  // lies inside the matrix.
  bool Usable(int row, int col) {
    Synchronise();
    std::uint8_t& known = usable_[At(row - r0_, col - c0_)];
    if (known != 0) return true;
    const bool usable = row != col && matrix_(row, col) == 0 &&
                        matrix_.EdgeFitsOnceAdded(row, col, double_degree_);
    known = usable ? 1 : 0;
    return usable;
  }

  // Matrix row `vertex` changed: the cells of the block that read it must be
  // weighed again.
  void RowChanged(int vertex) {
    if (vertex >= r0_ && vertex < r0_ + size_) {
      std::fill_n(usable_.begin() + static_cast<std::ptrdiff_t>(At(vertex - r0_, 0)), size_,
                  std::uint8_t{0});
    }
    if (vertex >= c0_ && vertex < c0_ + size_) {
      for (int i = 0; i < size_; ++i) usable_[At(i, vertex - c0_)] = 0;
    }
  }

  // ToggleEdge, noting which rows it changed. On a symmetric matrix an edit
  // of a-b changes rows a and b, and any other row i only in its cells
  // (i, a) and (i, b), the mirrors of (a, i) and (b, i).
  void ToggleTracked(int a, int b) {
    Synchronise();
    const bool symmetric = matrix_.KnownSymmetric();
    const std::size_t n = static_cast<std::size_t>(n_);
    if (symmetric) {
      old_a_.assign(matrix_.Row(a), matrix_.Row(a) + n);
      old_b_.assign(matrix_.Row(b), matrix_.Row(b) + n);
    }
    // A refused edit leaves the matrix as it was; the fill goes on.
    if (!refused_.Record(matrix_.ToggleEdge(a, b), a, b) || matrix_.Revision() == revision_) return;
    if (!symmetric) {
      std::fill(usable_.begin(), usable_.end(), std::uint8_t{0});
    } else {
      RowChanged(a);
      RowChanged(b);
      const std::uint8_t* new_a = matrix_.Row(a);
      const std::uint8_t* new_b = matrix_.Row(b);
      for (std::size_t i = 0; i < n; ++i) {
        if (new_a[i] != old_a_[i] || new_b[i] != old_b_[i]) RowChanged(static_cast<int>(i) + 1);
      }
    }
    revision_ = matrix_.Revision();
  }

  void MarkBlockedCells() {
    Synchronise();
    for (int r = r0_; r < r0_ + size_; ++r) {
      for (int c = c0_; c < c0_ + size_; ++c) {
        const int i = r - r0_;
        const int j = c - c0_;
        if (!Inside(r, c) || r == c) {
          BlockWithMirror(i, j);
        } else if (matrix_(r, c) == 0) {
          if (!Usable(r, c)) BlockWithMirror(i, j);
        } else if (matrix_(r, c) == 1) {
          for (int k = 0; k < size_; ++k) {
            Block(k, j);
            Block(i, k);
          }
        } else {
          BlockWithMirror(i, j);
        }
      }
    }
  }

  // The column for row r, 0 when none is usable; nothing when stopped.
  std::optional<int> PickColumn(int r) {
    std::fill(counts_.begin(), counts_.end(), 0);
    for (int j = 0; j < size_; ++j) {
      const int c = c0_ + j;
      for (int i = 0; i < size_; ++i) {
        std::uint8_t& blocked = blocked_[At(i, j)];
        if (blocked == 0 && !(Inside(r0_ + i, c) && Usable(r0_ + i, c))) blocked = 1;
        counts_[static_cast<std::size_t>(j)] += blocked;
        if (!GoOn()) return std::nullopt;
      }
      host_.SetToolboxCaption("Toolbox (" + std::to_string(c) + ")");
    }
    int result = 0;
    for (int j = 0; j < size_; ++j) {
      if (blocked_[At(r - r0_, j)] != 0) continue;
      if (result == 0 || counts_[static_cast<std::size_t>(j)] >
                             counts_[static_cast<std::size_t>(result - c0_)]) {
        result = c0_ + j;
      }
    }
    return result;
  }

  GraphState& state_;
  Host& host_;
  RefusedEdits& refused_;
  CellMatrix& matrix_;
  const int n_;
  const int double_degree_;
  const int r0_;
  const int c0_;
  const int size_;
  const std::size_t cells_;
  std::vector<std::uint8_t> blocked_;  // the blocked map, row by row
  std::vector<std::uint8_t> usable_;   // 1: found usable, and its rows unchanged since
  std::vector<int> counts_;            // blocked cells per column
  std::uint64_t revision_ = 0;         // the matrix as the cache knows it
  std::vector<std::uint8_t> old_a_;
  std::vector<std::uint8_t> old_b_;
};

RunResult SmartFillSelection(GraphState& state, Host& host, RefusedEdits& refused) {
  LongProcedureGuard guard(state, "Smart Fill");
  if (!guard.acquired()) return Refused(guard.Refusal().message());
  if (state.SelRows != state.SelCols || state.SelRows < 1) {
    return Refused("The selection must be square, of at least one cell, for Smart Fill; the "
                   "matrix is unchanged.");
  }
  SmartFillRun run(state, host, refused, state.CursorRow, state.CursorCol, state.SelRows);
  return run.Run() ? RunResult{} : Stopped();
}

RunResult SweepBlocks(GraphState& state, Host& host, RefusedEdits& refused) {
  LongProcedureGuard guard(state, "Fill All 2");
  if (!guard.acquired()) return Refused(guard.Refusal().message());
  const int n = state.Matrix.size();
  const int d = state.DoubleDegree;
  const long long m = RoundHalfEven(d / 2.0 - 1);
  const long long first_col = RoundHalfEven(1.5 * d);
  // Each block column holds the blocks from the diagonal up to row D + 1.
  bool any_block = false;
  for (long long col = first_col; m >= 1 && col <= n && !any_block; col += m) {
    any_block = col - m >= d + 1;
  }
  if (!any_block) {
    return Refused("There is no block between the vertex blocks to fill at this size.");
  }
  const int step = static_cast<int>(m);
  for (int col = static_cast<int>(first_col); col <= n; col += step) {
    state.LeftCol = state.VisibleCols + col - 2 < n ? col - 2 : n - state.VisibleCols;
    for (int row = col - step; row >= d + 1; row -= step) {
      state.CursorRow = static_cast<std::int16_t>(row);
      state.CursorCol = static_cast<std::int16_t>(col);
      state.SelRows = state.SelCols = static_cast<std::int16_t>(step);
      state.TopRow = state.VisibleRows + row - 2 < n ? row - 2 : n - state.VisibleRows;
      host.RedrawMatrix();
      if (!host.Yield() || state.Matrix.size() != n) return Stopped();
      host.DrawSelection();
      if (!host.Yield() || state.Matrix.size() != n) return Stopped();
      SmartFillRun run(state, host, refused, row, col, step);
      if (!run.Run()) return Stopped();
    }
  }
  return {};
}

}  // namespace

RunResult SmartFill(GraphState& state, Host& host) {
  RefusedEdits refused;
  const RunResult result = SmartFillSelection(state, host, refused);
  if (result.end == RunEnd::Finished) refused.Report(host, "Smart Fill");
  return result;
}

RunResult FillAll2(GraphState& state, Host& host) {
  RefusedEdits refused;
  const RunResult result = SweepBlocks(state, host, refused);
  if (result.end == RunEnd::Finished) refused.Report(host, "Fill All 2");
  return result;
}

}  // namespace kelvora
