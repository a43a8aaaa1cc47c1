/*
 * Carries out the keyboard commands on the selection: filling it with edges, removing its edges
 * and moving its anchor. The two edge commands hold a LongProcedureGuard, fix their cell range
 * once, then change, draw and yield edge by edge, so the host can react or stop them midway.
 * Moving the anchor takes no guard and draws nothing; it only updates the cursor cell in the
 * state.
 */
#include "mainwindow/selection_keys.h"

#include <algorithm>

#include "view/view_geometry.h"

namespace kelvora {

namespace {

// The cells the keys visit: rows CursorRow .. CursorRow + SelRows - 1 and
// columns likewise, within 1..N; empty for a negative or zero extent.
struct KeyRange {
  int first_row, last_row, first_col, last_col;
};

// Both ends are inclusive. With N = 50, CursorRow 48 and SelRows 5 the rows are 48 to 50; with
// SelRows -3 the last row is 44, before the first, so the loops never start.
KeyRange RangeOf(const GraphState& state) {
  const int n = state.Matrix.size();
  return {std::max(1, static_cast<int>(state.CursorRow)),
          std::min(n, state.CursorRow + state.SelRows - 1),
          std::max(1, static_cast<int>(state.CursorCol)),
          std::min(n, state.CursorCol + state.SelCols - 1)};
}

bool OnScreen(const GraphState& state, int row, int col) {
  const int i = row - state.TopRow;
  const int j = col - state.LeftCol;
  return i >= 1 && i <= state.VisibleRows && j >= 1 && j <= state.VisibleCols;
}

// The copy mode of the picture for as long as it lives.
class CopyDrawing {
 public:
  explicit CopyDrawing(Host& host) : host_(host) { host_.SetCopyDrawing(true); }
  ~CopyDrawing() { host_.SetCopyDrawing(false); }
  CopyDrawing(const CopyDrawing&) = delete;
  CopyDrawing& operator=(const CopyDrawing&) = delete;

 private:
  Host& host_;
};

}  // namespace

RunResult PlaceSelectionEdges(GraphState& state, Host& host) {
  LongProcedureGuard guard(state, kPlaceSelectionName);
  if (!guard.acquired()) return {RunEnd::Refused, guard.Refusal().message()};
  CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  const KeyRange range = RangeOf(state);
  for (int r = range.first_row; r <= range.last_row; ++r) {
    for (int c = range.first_col; c <= range.last_col; ++c) {
      if (!matrix.IsVacancy(r, c, state.DoubleDegree)) continue;
      if (matrix.ToggleEdge(r, c) != EditResult::Done) continue;  // a code at its limit
      if (OnScreen(state, r, c)) {
        host.DrawMarker(r - state.TopRow, c - state.LeftCol, MarkerShape::Circle, kEdgeColour);
      }
      // Other code can run during the yield and resize the matrix. The range was clipped to the
      // old n, so going on could index outside the new one; the run ends as Stopped, keeping the
      // edges already placed.
      if (!host.Yield() || matrix.size() != n) return {RunEnd::Stopped, {}};
    }
  }
  return {};
}

RunResult RemoveSelectionEdges(GraphState& state, Host& host) {
  LongProcedureGuard guard(state, kRemoveSelectionName);
  if (!guard.acquired()) return {RunEnd::Refused, guard.Refusal().message()};
  // Created only once the guard is acquired, so a refused run leaves the drawing mode alone; the
  // destructor switches copy mode off on both later returns.
  CopyDrawing copy(host);
  CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  const KeyRange range = RangeOf(state);
  for (int r = range.first_row; r <= range.last_row; ++r) {
    for (int c = range.first_col; c <= range.last_col; ++c) {
      // Toggling clears the mirror as well, so when the selection covers both (r, c) and (c, r),
      // the second no longer reads 1 and is not toggled back.
      if (matrix(r, c) != 1) continue;
      if (matrix.ToggleEdge(r, c) != EditResult::Done) continue;
      // The mirror may lie outside the selection, so each of the two cells gets its own screen
      // test.
      for (const auto& [row, col] : {std::pair{r, c}, std::pair{c, r}}) {
        if (OnScreen(state, row, col)) {
          host.DrawMarker(row - state.TopRow, col - state.LeftCol, MarkerShape::Circle,
                          kSelectionColour);
        }
      }
      if (!host.Yield() || matrix.size() != n) return {RunEnd::Stopped, {}};
    }
  }
  return {};
}

bool MoveSelection(GraphState& state, ArrowKey key) {
  // In int: the sums of 16-bit values may pass their range.
  const int row = state.CursorRow;
  const int col = state.CursorCol;
  const int rows = state.SelRows;
  const int cols = state.SelCols;
  int new_row = row;
  int new_col = col;
  switch (key) {
    case ArrowKey::Left:
      if (!(col > state.LeftCol + cols)) return false;
      new_col = col - cols;
      break;
    case ArrowKey::Up:
      if (!(row > state.TopRow + rows)) return false;
      new_row = row - rows;
      break;
    case ArrowKey::Right:
      // The moved selection's last column, col + 2 * cols - 1, may at most reach LeftCol +
      // VisibleCols. With LeftCol 0, VisibleCols 20 and cols 3, col 15 moves to 18 and covers 18
      // to 20, while col 16 is refused.
      if (!(col + 2 * cols < state.VisibleCols + state.LeftCol + 2)) return false;
      new_col = col + cols;
      break;
    case ArrowKey::Down:
      if (!(row + 2 * rows < state.VisibleRows + state.TopRow + 2)) return false;
      new_row = row + rows;
      break;
  }
  // The anchor stays a cell of the matrix whatever the extents say.
  const int n = std::max(1, state.Matrix.size());
  // Negative extents reverse the step: at column 50 of 50 with cols -3, Left would give 53, which
  // is refused here.
  if (new_row < 1 || new_row > n || new_col < 1 || new_col > n) return false;
  state.CursorRow = static_cast<std::int16_t>(new_row);
  state.CursorCol = static_cast<std::int16_t>(new_col);
  return true;
}

}  // namespace kelvora
