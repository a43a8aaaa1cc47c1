#include "analysis/properties.h"

#include <cstdint>

#include "core/number_text.h"

namespace kelvora {

const char* PropertyCaption(int index) {
  switch (index) {
    case kSizeCaption:
      return "Graph size:";
    case kDegreeCaption:
      return "Graph degree:";
    case kCellsCaption:
      return "Number of cells:";
    case kEdgesCaption:
      return "Number of edges:";
    case kMooreBoundCaption:
      return "Moore bound:";
    case kCompletionCaption:
      return "Graph completion:";
    default:
      return "";
  }
}

PropertyFigures ComputePropertyFigures(const GraphState& state) {
  const int n = state.Matrix.size();
  std::int32_t sum = 0;
  for (int v = 1; v <= n; ++v) sum += state.Matrix(v, v);
  PropertyFigures figures;
  figures.Edges = FormatGeneral(sum / 2.0);
  if (state.DoubleDegree <= 0 || state.GraphSize <= 0) {
    // A loaded file may carry no target degree: there is nothing to
    // complete, and a division by it would show a meaningless figure.
    figures.Completion = "-";
    return figures;
  }
  const double completion = static_cast<double>(sum) / state.DoubleDegree / state.GraphSize;
  const double rounded = static_cast<double>(RoundHalfEven(completion * 10000.0)) / 10000.0;
  figures.Completion = FormatGeneral(rounded * 100.0) + "%";
  return figures;
}

void UpdateProperties(const GraphState& state, Host& host) {
  const PropertyFigures figures = ComputePropertyFigures(state);
  host.SetPropertyLabel(kEdgesValue, figures.Edges);
  host.SetPropertyLabel(kCompletionValue, figures.Completion);
}

}  // namespace kelvora
