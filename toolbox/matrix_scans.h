#pragma once

#include <cstdint>
#include <string>

#include "core/graph_state.h"
#include "core/host.h"
#include "view/view_geometry.h"  // the colours of the codes

namespace kelvora {

// How a long procedure of the Toolbox ended.
enum class RunEnd : std::uint8_t {
  Finished,  // ran to its end
  Stopped,   // Host::Yield answered false (the program is closing)
  Refused,   // another long procedure was running; nothing was done
};

struct RunResult {
  RunEnd end = RunEnd::Finished;
  std::string refusal;  // why, when refused
};

// Places, row by row over the upper triangle, every edge that IsVacancy
// allows, each test seeing the edges placed before it. Progress maximum N,
// value i and a yield after row i, value 0 at the end. A placement that the
// cell codes refuse is left out; a finished run then reports how many were.
RunResult AutoComplete(GraphState& state, Host& host);

// The number of pairs i < j for which IsVacancy holds. Yields after every
// row of a vertex that is not saturated. The toolbox shows no progress for
// it; `report_progress` sets the maximum N and the value i after row i, for
// front ends that want it.
struct VacancyCount {
  RunResult run;
  std::int32_t count = 0;
};
VacancyCount CountVacancies(GraphState& state, Host& host, bool report_progress = false);

// Over the selection (its range fixed at the start): marks with a point in
// kDeadOpenColour, at the view position of the moment, every open cell where
// an added edge would not fit. Progress maximum SelRows, value
// r - CursorRow and a yield after each row, value 0 at the end. The matrix
// is never changed; cells outside 1..N are skipped.
RunResult StrongCheck(GraphState& state, Host& host);

// Clears the picture and paints cell (i, j) as the pixel (i - 1, j - 1):
// edges and paths in their colours, the rest of the diagonal black, every
// other cell (open cells included) in the conflict colour. Yields after
// every pixel.
RunResult DrawMap(GraphState& state, Host& host);

// The colour Draw Map gives the cell (row, col).
Rgb MapColour(const CellMatrix& matrix, int row, int col);

// What EdgeFits(a, b) would answer right after ToggleEdge(a, b) on the open
// cell (a, b), worked out from rows a and b without changing the matrix.
// False when the edge cannot be placed at all (a code would leave 0..255,
// or a vertex lies outside 1..N).
//
// The trial add-test-remove of the strong check restores the matrix only
// when its counts are exact: where rows a and b share an edge neighbour
// although (a, b) is open, the removal would leave a code out of range and
// the trial edge behind. Computing the answer instead never touches it.
bool EdgeFitsOnceAdded(const CellMatrix& matrix, int a, int b, int double_degree);

}  // namespace kelvora
