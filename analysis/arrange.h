#pragma once

#include <vector>

#include "core/graph_state.h"
#include "core/status.h"

namespace kelvora {

// The renumbering that "Arrange matrix" chooses for `matrix` with the
// double degree `double_degree`: element r - 1 is the vertex (1-based)
// that ends at position r. Three phases fill target positions in
// ascending order, each scan relabelling every wanted neighbour it meets
// with the target position:
//   1. the root's neighbours to positions 2..k + 1;
//   2. the further neighbours of each vertex d = 2..k to the d-th block;
//   3. in every later block, the neighbour of each first-block vertex to
//      that vertex's offset.
// Every scan and candidate range is limited to 1..N, which matters only on
// sizes that are not (D / 2)^2 + 1.
std::vector<int> ArrangeOrder(const CellMatrix& matrix, int double_degree);

// Renumbers the vertices of `state.Matrix` by ArrangeOrder through paired
// row and column exchanges; the graph stays the same. The caller redraws.
// Refused while another long procedure runs.
Status ArrangeMatrix(GraphState& state);

}  // namespace kelvora
