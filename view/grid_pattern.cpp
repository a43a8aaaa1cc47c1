#include "view/grid_pattern.h"

#include <cmath>

#include "core/number_text.h"

namespace kelvora {

namespace {

constexpr std::uint8_t kThick = 2;

long long RoundClamped(double value) {
  // Far beyond any N; keeps the arithmetic below in range.
  if (!(std::fabs(value) < 1e12)) return value < 0 ? -1000000000000LL : 1000000000000LL;
  return RoundHalfEven(value);
}

// Marks start, start + step, ... while the index stays on the side of `n`
// that the step moves towards (at most n for a positive step, at least n for
// a negative one), skipping straight to the indices that exist.
void MarkProgression(std::vector<std::uint8_t>& lines, long long start, long long step) {
  const long long n = static_cast<long long>(lines.size()) - 1;
  if (step == 0) {
    if (start >= 0 && start <= n) lines[static_cast<std::size_t>(start)] = kThick;
    return;
  }
  if (step < 0) {
    // Only l = n can both exist and satisfy l >= n.
    if (start >= n && (start - n) % -step == 0) lines[static_cast<std::size_t>(n)] = kThick;
    return;
  }
  long long l = start;
  if (l < 0) l += ((-l + step - 1) / step) * step;
  for (; l <= n; l += step) lines[static_cast<std::size_t>(l)] = kThick;
}

}  // namespace

void SetGridPattern(GraphState& state, int option, double user_start, double user_step) {
  std::vector<std::uint8_t>& lines = state.GridLines;
  lines.assign(static_cast<std::size_t>(std::max<int>(state.GraphSize, 0)) + 1, 0);
  if (option == kGridPatternCanonic) {
    const double k = state.DoubleDegree / 2.0;
    lines[0] = kThick;
    if (lines.size() > 1) lines[1] = kThick;
    MarkProgression(lines, RoundClamped(k + 1), RoundClamped(k - 1));
  } else if (option == kGridPatternUser) {
    MarkProgression(lines, RoundClamped(user_start), RoundClamped(user_step));
  }
}

}  // namespace kelvora
