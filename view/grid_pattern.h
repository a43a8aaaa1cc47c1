#pragma once

#include "core/graph_state.h"

namespace kelvora {

// The grid pattern options of the Toolbox.
enum GridPatternOption : int {
  kGridPatternNone = 1,
  kGridPatternCanonic = 2,
  kGridPatternUser = 3,
};

// Refills `GridLines` (indices 0..N, all thin) and marks the thick
// separators of `option`: for "Canonic form" the block outline of the
// canonical numbering, for "User:" start, start + step, ... as far as N
// (down to N for a negative step). Starts and steps are reals rounded half
// to even. Only separators inside 0..N are marked; a step that rounds to 0
// marks its start alone.
void SetGridPattern(GraphState& state, int option, double user_start = 0, double user_step = 0);

}  // namespace kelvora
