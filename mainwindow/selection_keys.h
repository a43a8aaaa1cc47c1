#pragma once

#include "core/graph_state.h"
#include "core/host.h"
#include "toolbox/matrix_scans.h"  // RunResult

namespace kelvora {

// The names under which the two keys hold the state while they run.
inline constexpr const char* kPlaceSelectionName = "Space (placing the selection's edges)";
inline constexpr const char* kRemoveSelectionName = "Delete (removing the selection's edges)";

// Space: for each row of the selection from the anchor down (outer) and each
// column from the anchor right (inner), places the edge wherever IsVacancy
// holds, each test seeing the edges placed before it: the greedy row-by-row
// completion of the selection. A placed edge on screen is drawn at once as a
// circle in the edge colour; the procedure yields after every placed edge.
// A negative extent visits nothing; cells outside 1..N are skipped. The
// range is fixed at the start (the selection may move while it yields).
// Refused while another long procedure runs.
RunResult PlaceSelectionEdges(GraphState& state, Host& host);

// Delete: over the same cells, removes every edge (code exactly 1) and its
// mirror, marking both cells, where on screen, with a light circle in the
// selection colour drawn in plain copy mode; yields after every removed
// edge. Codes other than 1 are left alone. Refused like Space.
RunResult RemoveSelectionEdges(GraphState& state, Host& host);

// The arrow keys: moves the anchor by the selection's own height or width
// while the moved selection stays inside the visible part of the view (the
// view never scrolls). False when the move is refused.
enum class ArrowKey { Left, Up, Right, Down };
bool MoveSelection(GraphState& state, ArrowKey key);

}  // namespace kelvora
