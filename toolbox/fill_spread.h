#pragma once

#include "core/graph_state.h"
#include "core/host.h"
#include "toolbox/matrix_scans.h"

namespace kelvora {

// Fill & Spread: fills the square selection, in scan order, with every pair
// of a cell and its mirror cell (transposed offsets) that are both
// vacancies, and predicts from each the block one vertex block further
// down.
//
// With m = D/2 - 1, the reference block A is the m x m pattern of edges
// between rows D + 1 .. 1.5 D - 1 and columns 1.5 D .. 2 D - 2 (vertex
// blocks 2 and 3 of the canonical numbering), taken before anything is
// placed. S records the pairs placed. After each pair the view is redrawn,
// a yield follows and U = A S A is worked out; an entry U(x, y) = 1 whose
// implied cells (D/2 + R0 + x - 2, C0 + y - 1) and (D/2 + R0 + y - 2,
// C0 + x - 1) are not both vacancies withdraws the pair (once) and is
// cleared with its transposed entry. At the end every remaining 1 of the
// last U toggles its implied cell.
//
// Refused, with the matrix unchanged, when the selection is not square, has
// no cell, is larger than m x m or reaches outside the matrix. A pass that
// places no pair spreads nothing; implied cells outside 1..N are neither
// tested nor toggled. Does not redraw at the end: the Toolbox does.
RunResult FillAndSpread(GraphState& state, Host& host);

}  // namespace kelvora
