#pragma once

// A literal, unoptimised rendering of the edge procedures over a column-major
// byte block, step by step, used to check the fast implementation on
// matrices of every kind (unsymmetric, with triangles, with stale counts).

#include <cstdint>
#include <vector>

#include "core/cell_matrix.h"

namespace kelvora::testing {

struct ReferenceMatrix {
  int n = 0;
  std::vector<std::uint8_t> block;  // column by column, as stored on disk
  bool wrapped = false;

  explicit ReferenceMatrix(int size)
      : n(size), block(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0) {}

  std::uint8_t& M(int r, int c) {
    return block[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n) +
                 static_cast<std::size_t>(r - 1)];
  }

  // Adds `delta` to a cell as a byte does, noting when it wraps.
  void Bump(int r, int c, int delta) {
    const int value = M(r, c) + delta;
    wrapped = wrapped || value < 0 || value > 255;
    M(r, c) = static_cast<std::uint8_t>(value);
  }

  // Returns false when some step took a code outside 0..255.
  bool ToggleEdge(int a, int b) {
    wrapped = false;
    if (a == b) return true;
    if (M(a, b) == 1) {
      for (int i = 1; i <= n; ++i) {
        if (M(a, i) == 1) Bump(b, i, -2);
        if (M(b, i) == 1) Bump(a, i, -2);
        M(i, b) = M(b, i);
        M(i, a) = M(a, i);
      }
      M(a, b) = 0;
      M(b, a) = 0;
    } else {
      M(a, b) = 1;
      M(b, a) = 1;
      for (int i = 1; i <= n; ++i) {
        if (M(a, i) == 1) Bump(b, i, 2);
        if (M(b, i) == 1) Bump(a, i, 2);
        M(i, b) = M(b, i);
        M(i, a) = M(a, i);
      }
    }
    return !wrapped;
  }

  bool RebuildPathCounts() {
    wrapped = false;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (M(i, j) != 1) M(i, j) = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (M(i, j) == 1)
          for (int k = 1; k <= n; ++k)
            if (M(j, k) == 1) Bump(i, k, 2);
    return !wrapped;
  }

  void SwapRows(int p, int q) {
    for (int i = 1; i <= n; ++i) std::swap(M(p, i), M(q, i));
  }
  void SwapColumns(int p, int q) {
    for (int i = 1; i <= n; ++i) std::swap(M(i, p), M(i, q));
  }

  CellMatrix ToCellMatrix() const { return CellMatrix::FromColumnMajor(n, block.data()); }
};

}  // namespace kelvora::testing
