#include "toolbox/random_completion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/pcg32.h"

namespace kelvora {

std::int64_t PairCount(int n) {
  const std::int64_t size = n;
  return size * (size - 1) / 2;
}

namespace {

// The number of pairs in the rows before row a: (a - 1)(2N - a)/2.
std::int64_t PairsBefore(std::int64_t n, std::int64_t a) { return (a - 1) * (2 * n - a) / 2; }

}  // namespace

VertexPair PairOfNumber(int n, std::int64_t e) {
  const std::int64_t size = n;
  // A first guess from the closed form, then corrected by whole steps: the
  // guess is off by at most one where rounding bites, and the loops make
  // the answer exact whatever the guess.
  const double root = std::sqrt(static_cast<double>(1 + 4 * size * (size - 1) - 8 * e));
  std::int64_t a = size - static_cast<std::int64_t>(std::floor((root + 1) / 2));
  if (a < 1) a = 1;
  if (a > size - 1) a = size - 1;
  while (a > 1 && PairsBefore(size, a) >= e) --a;
  while (a < size - 1 && PairsBefore(size, a + 1) < e) ++a;
  const std::int64_t b = a + (e - PairsBefore(size, a));
  return {static_cast<int>(a), static_cast<int>(b)};
}

std::vector<std::uint32_t> PairsInRowOrder(int n) {
  std::vector<std::uint32_t> pairs;
  pairs.reserve(static_cast<std::size_t>(PairCount(n)));
  for (std::uint32_t a = 1; a < static_cast<std::uint32_t>(n); ++a) {
    for (std::uint32_t b = a + 1; b <= static_cast<std::uint32_t>(n); ++b) {
      pairs.push_back((a << 16u) | b);
    }
  }
  return pairs;
}

void RandomCompletion(CellMatrix& matrix, int double_degree, std::int32_t trial,
                      const std::vector<std::uint32_t>& pairs, std::vector<std::uint32_t>& order,
                      const std::function<bool()>& abort) {
  // How many pairs pass between two questions to `abort`.
  constexpr std::size_t kAbortInterval = std::size_t{1} << 16u;
  order.assign(pairs.begin(), pairs.end());
  const std::size_t m = order.size();
  Pcg32 random(static_cast<std::uint32_t>(trial));
  // The swap partners are drawn a block ahead of the swaps, so that their
  // cells, scattered over the whole array, are fetched while the swaps of
  // the block before run. The swaps themselves happen in the same order.
  constexpr std::size_t kAhead = 64;
  std::size_t partners[2][kAhead];
  auto draw = [&](std::size_t block, std::size_t* into) {
    const std::size_t count = std::min(kAhead, m - block);
    for (std::size_t k = 0; k < count; ++k) {
      into[k] = static_cast<std::size_t>(
                    DrawIndex(static_cast<std::int64_t>(m), random.NextUnit())) - 1;
      __builtin_prefetch(&order[into[k]], 1);
    }
  };
  if (m > 0) draw(0, partners[0]);
  for (std::size_t block = 0, which = 0; block < m; block += kAhead, which ^= 1) {
    if (block + kAhead < m) draw(block + kAhead, partners[which ^ 1]);
    const std::size_t count = std::min(kAhead, m - block);
    const std::size_t* current = partners[which];
    for (std::size_t k = 0; k < count; ++k) std::swap(order[block + k], order[current[k]]);
    if (abort && (block / kAhead + 1) % (kAbortInterval / kAhead) == 0 && abort()) return;
  }
  // The diagonal, kept beside the pass: a pair with a saturated end is no
  // vacancy, and most pairs late in the pass are turned down by that alone,
  // without a look at their rows.
  std::vector<int> diagonal(static_cast<std::size_t>(matrix.size()) + 1);
  for (int v = 1; v <= matrix.size(); ++v) diagonal[static_cast<std::size_t>(v)] = matrix(v, v);
  for (std::size_t i = 0; i < m; ++i) {
    const VertexPair pair = UnpackPair(order[i]);
    if (diagonal[static_cast<std::size_t>(pair.a)] == double_degree ||
        diagonal[static_cast<std::size_t>(pair.b)] == double_degree) {
      continue;
    }
    // A refused edit (a code out of range) leaves the matrix as it was.
    if (matrix.IsVacancy(pair.a, pair.b, double_degree) &&
        matrix.ToggleEdge(pair.a, pair.b) == EditResult::Done) {
      diagonal[static_cast<std::size_t>(pair.a)] = matrix(pair.a, pair.a);
      diagonal[static_cast<std::size_t>(pair.b)] = matrix(pair.b, pair.b);
    }
    if (abort && (i + 1) % kAbortInterval == 0 && abort()) return;
  }
}

void RandomCompletion(CellMatrix& matrix, int double_degree, std::int32_t trial) {
  const std::vector<std::uint32_t> pairs = PairsInRowOrder(matrix.size());
  std::vector<std::uint32_t> order;
  RandomCompletion(matrix, double_degree, trial, pairs, order);
}

std::int32_t DiagonalSum(const CellMatrix& matrix) {
  std::int32_t sum = 0;
  for (int v = 1; v <= matrix.size(); ++v) sum += matrix(v, v);
  return sum;
}

}  // namespace kelvora
