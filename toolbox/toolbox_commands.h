#pragma once

#include <optional>
#include <string>

#include "core/graph_state.h"
#include "core/host.h"
#include "core/status.h"

namespace kelvora {

// Clear Matrix: every cell 0, the size kept. The size, the degree, the
// separators, the selection and the property labels stay as they are.
// Refused while a long procedure runs, which would go on over an emptied
// matrix.
Status ClearMatrix(GraphState& state);

// One answer of the Swap R/C input boxes: a whole number (blanks around it
// allowed) naming a vertex in 1..N. A cancelled box, any other text or a
// number outside 1..N is refused with the reason.
Status ParseVertexAnswer(const std::optional<std::string>& answer, int size, int& vertex);

// Swap R/C: asks "Enter row 1:" and "Enter row 2:" through input boxes and
// exchanges the numbers of the two vertices (SwapRows, then SwapColumns).
// A refused answer ends the command with the matrix unchanged and says why;
// the second box is not shown when the first answer is refused.
Status SwapRowsAndColumns(GraphState& state, Host& host);

}  // namespace kelvora
