#include "toolbox/matrix_scans.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/refused_edits.h"

namespace kelvora {

namespace {

// After a yield: whether the scan may go on. The matrix cannot be
// reallocated while a long procedure holds the state, but a scan that reads
// cells by index must never outlive a size change.
bool GoOn(Host& host, const GraphState& state, int size) {
  return host.Yield() && state.Matrix.size() == size;
}

RunResult Refused(const LongProcedureGuard& guard) {
  return {RunEnd::Refused, guard.Refusal().message()};
}

}  // namespace

namespace {

RunResult AutoCompleteScan(GraphState& state, Host& host, RefusedEdits& refused) {
  LongProcedureGuard guard(state, "AutoComplete");
  if (!guard.acquired()) return Refused(guard);
  CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  host.SetProgressMaximum(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      // A refused edit leaves the matrix as it was; the scan goes on.
      if (matrix.IsVacancy(i, j, state.DoubleDegree)) refused.Record(matrix.ToggleEdge(i, j), i, j);
    }
    host.SetProgressValue(i);
    if (!GoOn(host, state, n)) {
      host.SetProgressValue(0);
      return {RunEnd::Stopped, {}};
    }
  }
  host.SetProgressValue(0);
  return {};
}

}  // namespace

RunResult AutoComplete(GraphState& state, Host& host) {
  RefusedEdits refused;
  const RunResult result = AutoCompleteScan(state, host, refused);
  if (result.end == RunEnd::Finished) refused.Report(host, "AutoComplete");
  return result;
}

namespace {

// The vacancies (i, j), j > i, of one row whose vertex is not saturated.
//
// A byte product x * y is 2 (mod 256) only when x is not a multiple of 4, so
// only those cells of row i can make IsVacancy(i, j) false. When they are
// few (sparse rows), testing just them is exact and much cheaper than the
// full pass; dense rows use the full pass.
std::int32_t RowVacancies(const CellMatrix& matrix, int i, int double_degree,
                          std::vector<int>& positions) {
  const int n = matrix.size();
  const std::uint8_t* row_i = matrix.Row(i);
  positions.clear();
  for (int k = 0; k < n; ++k) {
    if ((row_i[k] & 3) != 0) positions.push_back(k);
  }
  std::int32_t count = 0;
  if (positions.size() * 4 > static_cast<std::size_t>(n)) {
    for (int j = i + 1; j <= n; ++j) count += matrix.IsVacancy(i, j, double_degree) ? 1 : 0;
    return count;
  }
  for (int j = i + 1; j <= n; ++j) {
    if (row_i[j - 1] != 0) continue;
    const std::uint8_t* row_j = matrix.Row(j);
    if (row_j[j - 1] == double_degree) continue;
    bool vacancy = true;
    for (int k : positions) {
      if (static_cast<std::uint8_t>(row_i[k] * row_j[k]) == 2) {
        vacancy = false;
        break;
      }
    }
    count += vacancy ? 1 : 0;
  }
  return count;
}

}  // namespace

VacancyCount CountVacancies(GraphState& state, Host& host, bool report_progress) {
  LongProcedureGuard guard(state, "Vacancies");
  if (!guard.acquired()) return {Refused(guard), 0};
  const CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  if (report_progress) host.SetProgressMaximum(n);
  std::vector<int> positions;
  positions.reserve(static_cast<std::size_t>(n));
  VacancyCount result;
  for (int i = 1; i <= n; ++i) {
    const int double_degree = state.DoubleDegree;
    if (matrix(i, i) == double_degree) continue;
    result.count += RowVacancies(matrix, i, double_degree, positions);
    if (report_progress) host.SetProgressValue(i);
    if (!GoOn(host, state, n)) {
      if (report_progress) host.SetProgressValue(0);
      result.run.end = RunEnd::Stopped;
      return result;
    }
  }
  if (report_progress) host.SetProgressValue(0);
  return result;
}

bool EdgeFitsOnceAdded(const CellMatrix& matrix, int a, int b, int double_degree) {
  return matrix.EdgeFitsOnceAdded(a, b, double_degree);
}

RunResult StrongCheck(GraphState& state, Host& host) {
  LongProcedureGuard guard(state, "StrongCheck");
  if (!guard.acquired()) return Refused(guard);
  const CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  const int first_row = state.CursorRow;
  const int first_col = state.CursorCol;
  const int rows = state.SelRows;
  const int cols = state.SelCols;
  host.SetProgressMaximum(std::max(rows, 0));
  const int col_begin = std::max(first_col, 1);
  const int col_end = std::min(first_col + cols - 1, n);
  for (int r = first_row; r < first_row + rows; ++r) {
    if (matrix.Contains(r)) {
      for (int c = col_begin; c <= col_end; ++c) {
        if (r == c || matrix(r, c) != 0) continue;
        if (!EdgeFitsOnceAdded(matrix, r, c, state.DoubleDegree)) {
          host.DrawMarker(r - state.TopRow, c - state.LeftCol, MarkerShape::Point, kDeadOpenColour);
        }
      }
    }
    host.SetProgressValue(r - first_row);
    if (!GoOn(host, state, n)) {
      host.SetProgressValue(0);
      return {RunEnd::Stopped, {}};
    }
  }
  host.SetProgressValue(0);
  return {};
}

Rgb MapColour(const CellMatrix& matrix, int row, int col) {
  const std::uint8_t code = matrix(row, col);
  if (code == 1) return kEdgeColour;
  if (code == 2) return kPathColour;
  if (row == col) return kDiagonalColour;
  return kConflictColour;
}

RunResult DrawMap(GraphState& state, Host& host) {
  LongProcedureGuard guard(state, "Draw Map");
  if (!guard.acquired()) return Refused(guard);
  const CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  host.ClearPicture();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      host.SetPixel(i - 1, j - 1, MapColour(matrix, i, j));
      if (!GoOn(host, state, n)) return {RunEnd::Stopped, {}};
    }
  }
  return {};
}

}  // namespace kelvora
