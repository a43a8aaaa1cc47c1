#pragma once

#include <random>

#include "core/cell_matrix.h"

namespace kelvora::testing {

// The canonical skeleton for N = k^2 + 1 and D = 2k: the root joined to
// 2..k+1, each of those to its block of k - 1 vertices, and every vertex of
// the first block to the vertex in the same place of every later block.
// Each cell is placed when it is a vacancy, as a sent sequence does.
inline CellMatrix CanonicalSkeleton(int n, int d) {
  CellMatrix matrix(n);
  const int k = d / 2;
  auto send = [&](int r, int c) {
    if (matrix.IsVacancy(r, c, d)) (void)matrix.ToggleEdge(r, c);
  };
  for (int c = 2; c <= k + 1; ++c) send(1, c);
  for (int r = 2; r <= k + 1; ++r) {
    for (int c = (k - 1) * (r - 1) + 3; c <= (k - 1) * r + 2; ++c) send(r, c);
  }
  for (int r = k + 2; r <= d; ++r) {
    for (int w = 2 * k + 1; w <= n; w += k - 1) send(r, r + w - k - 2);
  }
  return matrix;
}

// `extra` more edges at random vacancies.
inline CellMatrix WithRandomVacancies(CellMatrix matrix, int d, int extra, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> vertex(1, matrix.size());
  for (int added = 0, tries = 0; added < extra && tries < 200 * extra; ++tries) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (matrix.IsVacancy(a, b, d) && matrix.ToggleEdge(a, b) == EditResult::Done) ++added;
  }
  return matrix;
}

}  // namespace kelvora::testing
