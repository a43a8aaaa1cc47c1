#pragma once

#include <random>

#include "core/cell_matrix.h"

namespace kelvora::bench {

// A random symmetric edge set of about `degree` edges per vertex, every
// edge added on an open cell so that no triangle forms and the counts stay
// exact: paths and multiple common neighbours (codes 2, 4, 6, ...) abound,
// as in a dense matrix under construction.
inline CellMatrix RandomDenseMatrix(int n, int degree, unsigned seed = 1) {
  CellMatrix matrix(n);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  const long long edges = static_cast<long long>(n) * degree / 2;
  for (long long e = 0, tries = 0; e < edges && tries < 50 * edges; ++tries) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (a == b || matrix(a, b) != 0 || matrix(a, a) >= 2 * degree || matrix(b, b) >= 2 * degree) {
      continue;
    }
    if (matrix.ToggleEdge(a, b) == EditResult::Done) ++e;
  }
  return matrix;
}

constexpr int kBenchSize = 3250;
constexpr int kBenchDegree = 57;

// The dense matrix of the largest size, built once per benchmark program.
inline const CellMatrix& DenseMatrix3250() {
  static const CellMatrix matrix = RandomDenseMatrix(kBenchSize, kBenchDegree);
  return matrix;
}

}  // namespace kelvora::bench
