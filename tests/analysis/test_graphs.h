#pragma once

// Small graphs with known structure, built edge by edge so that every cell
// code is exact.

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "core/cell_matrix.h"

namespace kelvora::testing {

using Edge = std::pair<int, int>;

// The edges must form no triangle (the codes would not be exact).
inline CellMatrix FromEdges(int n, const std::vector<Edge>& edges) {
  CellMatrix matrix(n);
  for (const auto& [a, b] : edges) {
    if (matrix(a, b) != 1) (void)matrix.ToggleEdge(a, b);
  }
  return matrix;
}

inline std::vector<Edge> EdgesOf(const CellMatrix& matrix) {
  std::vector<Edge> edges;
  for (int a = 1; a <= matrix.size(); ++a) {
    for (int b = a + 1; b <= matrix.size(); ++b) {
      if (matrix(a, b) == 1) edges.emplace_back(a, b);
    }
  }
  return edges;
}

inline std::vector<Edge> CycleEdges(int n) {
  std::vector<Edge> edges;
  for (int v = 1; v <= n; ++v) edges.emplace_back(v, v % n + 1);
  return edges;
}

// Outer 5-cycle 1..5, inner pentagram 6..10, spokes v - v + 5.
inline std::vector<Edge> PetersenEdges() {
  std::vector<Edge> edges;
  for (int v = 0; v < 5; ++v) {
    edges.emplace_back(1 + v, 1 + (v + 1) % 5);
    edges.emplace_back(6 + v, 6 + (v + 2) % 5);
    edges.emplace_back(1 + v, 6 + v);
  }
  return edges;
}

// The Moore graph of degree 7 on 50 vertices: five pentagons P_h and five
// pentagrams Q_i, vertex j of P_h joined to vertex h*i + j of Q_i.
inline std::vector<Edge> HoffmanSingletonEdges() {
  auto p = [](int h, int j) { return 1 + 5 * h + (j % 5 + 5) % 5; };
  auto q = [](int i, int j) { return 26 + 5 * i + (j % 5 + 5) % 5; };
  std::vector<Edge> edges;
  for (int h = 0; h < 5; ++h) {
    for (int j = 0; j < 5; ++j) {
      edges.emplace_back(p(h, j), p(h, j + 1));
      edges.emplace_back(q(h, j), q(h, j + 2));
      for (int i = 0; i < 5; ++i) edges.emplace_back(p(h, j), q(i, h * i + j));
    }
  }
  return edges;
}

// `copies` disjoint copies of a graph on `n` vertices.
inline std::vector<Edge> DisjointCopies(const std::vector<Edge>& edges, int n, int copies) {
  std::vector<Edge> all;
  for (int copy = 0; copy < copies; ++copy) {
    for (const auto& [a, b] : edges) all.emplace_back(a + copy * n, b + copy * n);
  }
  return all;
}

// A random numbering: element v - 1 is the new number of vertex v.
inline std::vector<int> RandomNumbering(int n, unsigned seed) {
  std::vector<int> numbering(static_cast<std::size_t>(n));
  std::iota(numbering.begin(), numbering.end(), 1);
  std::mt19937 random(seed);
  std::shuffle(numbering.begin(), numbering.end(), random);
  return numbering;
}

inline std::vector<Edge> Renumbered(const std::vector<Edge>& edges,
                                    const std::vector<int>& numbering) {
  std::vector<Edge> renumbered;
  for (const auto& [a, b] : edges) {
    renumbered.emplace_back(numbering[static_cast<std::size_t>(a - 1)],
                            numbering[static_cast<std::size_t>(b - 1)]);
  }
  return renumbered;
}

// Each pair joined with probability `density`; triangles may form, so these
// go straight into real matrices or raw cells, not through FromEdges.
inline std::vector<Edge> RandomEdges(int n, double density, unsigned seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution coin(density);
  std::vector<Edge> edges;
  for (int a = 1; a <= n; ++a) {
    for (int b = a + 1; b <= n; ++b) {
      if (coin(random)) edges.emplace_back(a, b);
    }
  }
  return edges;
}

}  // namespace kelvora::testing
