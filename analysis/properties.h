#pragma once

#include <string>

#include "core/graph_state.h"
#include "core/host.h"

namespace kelvora {

// The indexes of the labels of the graph properties panel: each caption
// label is followed by its value label.
enum PropertyLabel : int {
  kSizeCaption = 1,
  kSizeValue = 2,
  kDegreeCaption = 3,
  kDegreeValue = 4,
  kCellsCaption = 5,
  kCellsValue = 6,
  kEdgesCaption = 7,
  kEdgesValue = 8,
  kMooreBoundCaption = 9,
  kMooreBoundValue = 10,
  kCompletionCaption = 11,
  kCompletionValue = 12,
};

// The caption of a caption label ("Graph size:" for 1, ...); empty for any
// other index.
const char* PropertyCaption(int index);

// The two figures that follow the matrix, from the sum of its diagonal.
struct PropertyFigures {
  std::string Edges;       // half the diagonal sum
  std::string Completion;  // the completion percentage followed by "%"
};
PropertyFigures ComputePropertyFigures(const GraphState& state);

// The text of "Graph completion:" for the completion c = S / D / N: c to
// four decimal places, rounded once from its exact value, as a percentage in
// the general number format followed by "%" (0.123456 gives "12.35%").
std::string CompletionText(double completion);

// Rewrites the values of "Number of edges:" and "Graph completion:".
void UpdateProperties(const GraphState& state, Host& host);

}  // namespace kelvora
