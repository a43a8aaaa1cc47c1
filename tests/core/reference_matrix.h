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

  bool IsVacancy(int a, int b, int d) {
    if (a == b) return false;
    if (M(a, a) == d || M(a, b) != 0 || M(b, b) == d) return false;
    for (int i = 1; i <= n; ++i) {
      if (static_cast<std::uint8_t>(M(b, i) * M(a, i)) == 2) return false;
    }
    return true;
  }

  bool EdgeFits(int a, int b, int d) {
    if (M(b, b) > d || M(a, a) > d) return false;
    for (int i = 1; i <= n; ++i) {
      if (i != a && M(a, i) > 2) return false;
      if (i != b && M(b, i) > 2) return false;
    }
    return true;
  }

  // The test a strong check makes: add the edge, test it, take it away.
  bool EdgeFitsOnceAdded(int a, int b, int d) {
    if (a == b || M(a, b) == 1) return false;
    ReferenceMatrix trial = *this;
    return trial.ToggleEdge(a, b) && trial.EdgeFits(a, b, d);
  }

  bool Symmetric() {
    for (int r = 1; r <= n; ++r)
      for (int c = r + 1; c <= n; ++c)
        if (M(r, c) != M(c, r)) return false;
    return true;
  }

  // Symmetric, off the diagonal only 0, 1 and 2, and every code what the
  // cells coded 1 make of it: 1 per edge and 2 per common neighbour off the
  // diagonal, twice the degree on it.
  bool CountsExact() {
    if (!Symmetric()) return false;
    for (int r = 1; r <= n; ++r) {
      int degree = 0;
      for (int c = 1; c <= n; ++c) {
        if (c == r) continue;
        if (M(r, c) > 2) return false;
        degree += M(r, c) == 1 ? 1 : 0;
        int common = 0;
        for (int k = 1; k <= n; ++k) {
          if (k != r && k != c && M(r, k) == 1 && M(k, c) == 1) ++common;
        }
        if (M(r, c) != (M(r, c) == 1 ? 1 : 0) + 2 * common) return false;
      }
      if (M(r, r) != 2 * degree) return false;
    }
    return true;
  }

  CellMatrix ToCellMatrix() const { return CellMatrix::FromColumnMajor(n, block.data()); }
};

}  // namespace kelvora::testing
