#include "analysis/properties.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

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
  figures.Completion = CompletionText(completion);
  return figures;
}

std::string CompletionText(double completion) {
  if (!std::isfinite(completion)) return FormatGeneral(completion) + "%";
  // The shortest fixed text with four decimals is the exact binary value
  // correctly rounded: c is rounded once, never c * 10000 again.
  char buffer[400];
  const std::to_chars_result written = std::to_chars(
      buffer, buffer + sizeof buffer, std::fabs(completion), std::chars_format::fixed, 4);
  if (written.ec != std::errc()) return FormatGeneral(completion * 100.0) + "%";
  std::string digits(buffer, written.ptr);
  digits.erase(digits.find('.'), 1);
  // The ten-thousandths as a whole number; a hundredth of it is the percentage.
  double ten_thousandths = 0.0;
  std::from_chars(digits.data(), digits.data() + digits.size(), ten_thousandths);
  return FormatGeneral(std::copysign(ten_thousandths, completion) / 100.0) + "%";
}

void UpdateProperties(const GraphState& state, Host& host) {
  const PropertyFigures figures = ComputePropertyFigures(state);
  host.SetPropertyLabel(kEdgesValue, figures.Edges);
  host.SetPropertyLabel(kCompletionValue, figures.Completion);
}

}  // namespace kelvora
