#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/cell_matrix.h"

namespace kelvora {

// A vertex pair a < b of the upper triangle.
struct VertexPair {
  int a = 0;
  int b = 0;
  friend bool operator==(const VertexPair&, const VertexPair&) = default;
};

// M = N(N - 1)/2, the number of vertex pairs.
std::int64_t PairCount(int n);

// The e-th pair (e in 1..M) in row-by-row order of the upper triangle: 1 is
// (1, 2), N - 1 is (1, N), N is (2, 3). Integer arithmetic throughout, so it
// is exact for every N (a closed form in double precision holds only up to
// N = 181).
VertexPair PairOfNumber(int n, std::int64_t e);

// The swap partner floor(M·x) + 1 of the shuffle, for x uniform in [0, 1).
// The product is taken in double precision, where a float times a number
// below 2^29 is exact, so the index lies in 1..M for every x below 1; a
// product in single precision rounds up to M + 1 for large M.
inline std::int64_t DrawIndex(std::int64_t m, float x) {
  return static_cast<std::int64_t>(static_cast<double>(m) * static_cast<double>(x)) + 1;
}

// Every pair of an N-vertex matrix in row-by-row order, packed as
// (a << 16) | b: pair number e sits at index e - 1. The starting order of
// every random completion; N up to 3250 fits both halves.
std::vector<std::uint32_t> PairsInRowOrder(int n);

inline VertexPair UnpackPair(std::uint32_t packed) {
  return {static_cast<int>(packed >> 16u), static_cast<int>(packed & 0xffffu)};
}

// One random greedy completion of `matrix`, in place. The pairs are put in
// a random order, drawn from PCG32 seeded with the trial number `trial`:
// for u = 1..M the pair at u swaps with the pair at DrawIndex(M, x), every
// partner drawn from the whole range. Then every pair (a, b) in that order
// for which IsVacancy holds receives its edge, each test seeing the edges
// placed before it.
//
// `pairs` must be PairsInRowOrder(N); `order` is scratch that keeps its
// memory between trials. `abort` is asked now and then; when it answers
// true the completion stops where it stands (its result is then of no use).
void RandomCompletion(CellMatrix& matrix, int double_degree, std::int32_t trial,
                      const std::vector<std::uint32_t>& pairs, std::vector<std::uint32_t>& order,
                      const std::function<bool()>& abort = {});

// The same, with its own pair order and scratch.
void RandomCompletion(CellMatrix& matrix, int double_degree, std::int32_t trial);

// The sum of the diagonal codes: twice the degree sum.
std::int32_t DiagonalSum(const CellMatrix& matrix);

}  // namespace kelvora
