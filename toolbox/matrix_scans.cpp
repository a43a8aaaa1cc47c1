#include "toolbox/matrix_scans.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/refused_edits.h"
#include "core/vacancies.h"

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
  RowVacancies vacancies;
  for (int i = 1; i <= n; ++i) {
    const int double_degree = state.DoubleDegree;
    // A refused edit leaves the matrix as it was; the scan goes on.
    auto place_from = [&](int first) {
      for (int j = first; j <= n; ++j) {
        if (matrix.IsVacancy(i, j, double_degree)) refused.Record(matrix.ToggleEdge(i, j), i, j);
      }
    };
    if (matrix.KnownExact() && vacancies.Find(matrix, i, double_degree)) {
      // On exact counts an edge i-j placed on a vacancy keeps them exact,
      // and the vacancies of row i it takes away are j, the neighbours of j
      // (now path cells of row i) and the path cells of row j (now at
      // distance 3): the rest of the row's vacancies stay.
      std::vector<std::uint64_t>& columns = vacancies.MutableColumns();
      bool exact = true;
      for (std::size_t t = 0; t < columns.size() && exact; ++t) {
        while (columns[t] != 0) {
          const int j = static_cast<int>(64 * t) + __builtin_ctzll(columns[t]) + 1;
          columns[t] &= columns[t] - 1;
          if (!refused.Record(matrix.ToggleEdge(i, j), i, j)) continue;
          if (!matrix.KnownExact()) {
            exact = false;
            place_from(j + 1);
            break;
          }
          if (matrix(i, i) == double_degree) {
            exact = false;  // saturated: no vacancy is left in the row
            break;
          }
          const BitBlock* taken = matrix.BitRow(j);
          for (std::size_t u = t; u < columns.size(); ++u) {
            columns[u] &= ~(taken[u / 4].edge[u % 4] | taken[u / 4].path[u % 4]);
          }
        }
      }
    } else {
      place_from(i + 1);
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

VacancyCount CountVacancies(GraphState& state, Host& host, bool report_progress) {
  LongProcedureGuard guard(state, "Vacancies");
  if (!guard.acquired()) return {Refused(guard), 0};
  const CellMatrix& matrix = state.Matrix;
  const int n = matrix.size();
  if (report_progress) host.SetProgressMaximum(n);
  RowVacancies vacancies;
  VacancyCount result;
  for (int i = 1; i <= n; ++i) {
    const int double_degree = state.DoubleDegree;
    if (matrix(i, i) == double_degree) continue;
    result.count += vacancies.Count(matrix, i, double_degree);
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
