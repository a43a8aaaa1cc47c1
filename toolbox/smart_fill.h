#pragma once

#include <string>

#include "core/graph_state.h"
#include "core/host.h"
#include "toolbox/matrix_scans.h"

namespace kelvora {

// The circles drawn on the cells Smart Fill places, the colour of an edge.
inline constexpr Rgb kSmartFillColour{100, 100, 200};

// Smart Fill: fills the square selection with edges placed symmetrically
// about the selection's own diagonal, at most one new edge per row.
//
// The blocked map starts with every cell that cannot take an edge, where an
// added edge would not fit, and the rows and columns of the edges already
// there. Row by row, every unblocked cell of the selection is weighed again
// (column by column, a yield after each cell, the caption "Toolbox (c)"
// after each column c); the free cell of the row in the column with the
// most blocked cells wins, the leftmost on equal counts. The winner and its
// mirror cell (transposed offsets) are toggled, each marked by a circle,
// and their rows and columns are blocked; a yield follows. The view is
// redrawn at the end.
//
// The selection is fixed when the fill starts. Cells outside 1..N count as
// blocked and are never read or written. The answers equal those of
// placing, testing and removing a trial edge in every cell every time, but
// a cell is weighed again only when a row it depends on has changed. A
// trial never changes the matrix: a cell whose trial edge could not be
// removed again (stale counts) does not fit.
//
// Refused, with the matrix unchanged, when the selection is not square or
// has no cell. GaussMatrix holds the blocked map afterwards, entry
// (i, j) for the cell at offsets (i - 1, j - 1): 1 blocked, 0 usable.
RunResult SmartFill(GraphState& state, Host& host);

// Fill All 2: Smart Fill over the blocks between the vertex blocks of the
// canonical numbering. With m = D/2 - 1 and the block columns from 1.5 D
// to N in steps of m, each column's blocks from the diagonal upward down to
// row D + 1: the view scrolls so the block starts at its second visible row
// and column, the view is redrawn, the m x m selection drawn, and the block
// filled. The cursor and the selection are left on the last block filled.
// Refused, with nothing changed, when the size has no such block.
RunResult FillAll2(GraphState& state, Host& host);

}  // namespace kelvora
