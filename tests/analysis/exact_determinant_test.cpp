/*
 * Checks the exact determinant, which is computed from eliminations modulo several primes and
 * given as a decimal string without sign. Exact chains the steps under test: a bound on the size,
 * enough primes for that many bits, then the value. Its results are compared with known graphs,
 * with an independent integer elimination and with themselves under other thread counts.
 */
#include "analysis/exact_determinant.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/analysis/test_graphs.h"

namespace kelvora {
namespace {

// __int128 is a compiler extension; __extension__ keeps pedantic builds from warning about it.
__extension__ typedef __int128 Int128;

// Fraction-free (Bareiss) elimination in 128-bit integers: every
// intermediate value is a minor of the matrix, small for small matrices.
Int128 BareissDeterminant(const CellMatrix& matrix) {
  const int n = matrix.size();
  std::vector<std::vector<Int128>> a(static_cast<std::size_t>(n),
                                     std::vector<Int128>(static_cast<std::size_t>(n)));
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) a[r][c] = matrix(r + 1, c + 1) == 1 ? 1 : 0;
  }
  Int128 previous = 1;
  int sign = 1;
  for (int k = 0; k < n - 1; ++k) {
    // A zero pivot would make the next round divide by zero, so a lower row is swapped in and the
    // sign flips. If the whole column is zero from here down, the determinant is 0.
    if (a[k][k] == 0) {
      int swap = k + 1;
      while (swap < n && a[swap][k] == 0) ++swap;
      if (swap == n) return 0;
      std::swap(a[k], a[swap]);
      sign = -sign;
    }
    for (int i = k + 1; i < n; ++i) {
      // The division by the previous pivot leaves no remainder, which keeps the values integers.
      // For 0/1 matrices of up to 25 rows minors stay below 10^11, so the products fit easily.
      for (int j = k + 1; j < n; ++j) a[i][j] = (a[i][j] * a[k][k] - a[i][k] * a[k][j]) / previous;
    }
    previous = a[k][k];
  }
  return sign * a[n - 1][n - 1];
}

std::string Decimal(Int128 value) {
  // The tested function gives the absolute value, so the sign is dropped: one edge has determinant
  // -1 and is expected as "1".
  if (value < 0) value = -value;
  if (value == 0) return "0";
  std::string digits;
  for (; value != 0; value /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
  return digits;
}

std::string Exact(const CellMatrix& matrix, int threads = 1) {
  const std::optional<double> bound = HadamardBoundLog2(matrix);
  // Having no bound is taken as determinant 0.
  if (!bound) return "0";
  return AbsoluteDeterminantDecimal(matrix, PrimesForBits(*bound), threads);
}

TEST(ExactDeterminantTest, KnownGraphs) {
  const struct {
    const char* name;
    CellMatrix matrix;
    std::string determinant;
  } cases[] = {
      {"one edge", testing::FromEdges(2, {{1, 2}}), "1"},
      {"5-cycle", testing::FromEdges(5, testing::CycleEdges(5)), "2"},
      {"4-cycle", testing::FromEdges(4, testing::CycleEdges(4)), "0"},
      {"Petersen", testing::FromEdges(10, testing::PetersenEdges()), "48"},
      // Eigenvalues 7, 2 (28 times) and -3 (21 times): 7 * 2^28 * 3^21.
      {"Hoffman-Singleton",
       testing::FromEdges(50, testing::Renumbered(testing::HoffmanSingletonEdges(),
                                                  testing::RandomNumbering(50, 9))),
       "19655507773778558976"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Exact(test.matrix), test.determinant) << test.name;
  }
}

TEST(ExactDeterminantTest, AgreesWithFractionFreeEliminationOnRandomMatrices) {
  std::mt19937 random(4);
  for (int trial = 0; trial < 60; ++trial) {
    // Sizes run from 2 to 25, small enough for the 128-bit reference.
    const int n = 2 + trial % 24;
    const double density = std::vector<double>{0.15, 0.4, 0.7}[static_cast<std::size_t>(trial % 3)];
    // Unsymmetric too: a hand-made file can hold any cells.
    CellMatrix matrix(n);
    std::bernoulli_distribution edge(density);
    std::uniform_int_distribution<int> other(2, 5);
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n; ++c) {
        // Odd trials fill the other cells with codes 2 to 5, which must count as 0 just like the
        // zeros of even trials.
        matrix.Set(
            r, c, edge(random) ? 1 : static_cast<std::uint8_t>(trial % 2 == 0 ? 0 : other(random)));
      }
    }
    EXPECT_EQ(Exact(matrix), Decimal(BareissDeterminant(matrix))) << "trial " << trial;
  }
}

TEST(ExactDeterminantTest, TheSameForEveryThreadCount) {
  const CellMatrix matrix = testing::FromEdges(120, testing::RandomEdges(120, 0.2, 17));
  const std::string one = Exact(matrix, 1);
  // More than 30 digits means about 2^100 or more, which takes at least five primes below 2^20, so
  // there is work to share between threads.
  EXPECT_GT(one.size(), 30u);
  for (int threads : {2, 3, 8}) EXPECT_EQ(Exact(matrix, threads), one) << threads;
}

TEST(ExactDeterminantTest, PrimesAreDistinctPrimesBelowTwoToTheTwenty) {
  const std::vector<std::uint32_t> primes = EliminationPrimes(50);
  ASSERT_EQ(primes.size(), 50u);
  EXPECT_EQ(primes[0], 1048573u);  // the largest prime below 2^20
  for (std::size_t i = 0; i < primes.size(); ++i) {
    if (i > 0) {
      // Strictly falling values are distinct, and with the first one checked above they all stay
      // below 2^20.
      EXPECT_LT(primes[i], primes[i - 1]);
    }
    for (std::uint32_t d = 2; d * d <= primes[i]; ++d) ASSERT_NE(primes[i] % d, 0u) << primes[i];
  }
}

}  // namespace
}  // namespace kelvora
