/*
 * Checks random completion from its parts upward: the generator's sequence, the mapping of a unit
 * value to an index, the numbering of vertex pairs, and then whole runs of RandomCompletion. The
 * whole runs are judged by properties rather than stored matrices: no vacancy left, start edges
 * kept, path counts equal to a fresh rebuild, and a result that depends on the trial number alone.
 * The last test stops a run through its abort callback.
 */
#include "toolbox/random_completion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/pcg32.h"
#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::PetersenGraph;
using testing::RandomExactMatrix;

TEST(Pcg32Test, GivesTheReferenceSequence) {
  // The first outputs of the reference demonstration program (seed 42,
  // stream 54): the same on every platform, or the trials differ.
  Pcg32 random(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                    0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

// Two generators with the same seed run in step, so NextUnit must use up exactly one Next() per
// call. Dropping 8 bits leaves 24, which a float holds exactly; the largest value is (2^24 - 1) /
// 2^24, still below 1.
TEST(Pcg32Test, UnitValuesAreTheTopBitsBelowOne) {
  Pcg32 random(7);
  Pcg32 copy(7);
  for (int i = 0; i < 100000; ++i) {
    const float x = random.NextUnit();
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    ASSERT_EQ(x, static_cast<float>(copy.Next() >> 8) / 16777216.0f);
  }
}

TEST(Pcg32Test, NeighbouringSeedsStartApart) {
  // The trials are seeded 1, 2, 3, ...: their sequences must not start alike.
  std::vector<std::uint32_t> firsts;
  for (std::uint64_t seed = 1; seed <= 64; ++seed) {
    Pcg32 random(seed);
    firsts.push_back(random.Next());
  }
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    for (std::size_t j = i + 1; j < firsts.size(); ++j) EXPECT_NE(firsts[i], firsts[j]);
  }
}

// DrawIndex takes x from 0 up to but not including 1 and must land in 1..M. For M = 16290 and x =
// 0.5 that is 8145 + 1 = 8146; for M = 5279625 and x = 0.25 it is 1319907.25, cut to 1319907.
TEST(RandomCompletionTest, DrawnIndexesStayInsideOneToM) {
  const float below_one = std::nextafter(1.0f, 0.0f);
  const struct {
    std::int64_t m;
    float x;
    std::int64_t index;
  } cases[] = {
      {1, 0.0f, 1},
      {1, below_one, 1},
      {16290, 0.0f, 1},  // N = 181
      {16290, below_one, 16290},
      {16290, 0.5f, 8146},
      {5279625, below_one, 5279625},  // N = 3250
      {5279625, 0.999999f, 5279620},
      {5279625, 0.25f, 1319907},
      // Beyond 2^24 a single-precision M·x + 1 rounds up to M + 1.
      {16777219, below_one, 16777218},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DrawIndex(c.m, c.x), c.index) << c.m << " " << c.x;
  }
  // Between 2^24 and 2^25 a float steps by 2: M becomes 16777220, the product 16777218, and adding
  // 1 rounds to 16777220, one past M.
  EXPECT_GT(static_cast<std::int64_t>(static_cast<float>(16777219) * below_one + 1.0f), 16777219)
      << "the single-precision form this guards against";
}

// Pairs are numbered from 1, row by row. With N = 10 the first row holds the nine pairs 1,2 to
// 1,10, so number 10 is 2,3. The packed list counts from 0, hence e - 1.
TEST(RandomCompletionTest, PairNumbersFollowTheRowsOfTheUpperTriangle) {
  for (int n : {2, 3, 10, 181, 182, 1000, 3250}) {
    const std::vector<std::uint32_t> pairs = PairsInRowOrder(n);
    ASSERT_EQ(static_cast<std::int64_t>(pairs.size()), PairCount(n)) << n;
    std::int64_t e = 0;
    for (int a = 1; a < n; ++a) {
      for (int b = a + 1; b <= n; ++b) {
        ++e;
        const VertexPair pair = PairOfNumber(n, e);
        ASSERT_EQ(pair, (VertexPair{a, b})) << "N = " << n << ", e = " << e;
        ASSERT_EQ(UnpackPair(pairs[static_cast<std::size_t>(e - 1)]), pair) << n << " " << e;
      }
    }
  }
  EXPECT_EQ(PairCount(3250), 5279625);
  EXPECT_EQ(PairOfNumber(10, 9), (VertexPair{1, 10}));
  EXPECT_EQ(PairOfNumber(10, 10), (VertexPair{2, 3}));
}

// Rebuilding on a copy shows whether the counts kept up edge by edge match those computed from
// scratch. A rebuild that fails also gives false.
bool CountsExact(const CellMatrix& matrix) {
  CellMatrix rebuilt = matrix;
  return rebuilt.RebuildPathCounts() == EditResult::Done && rebuilt == matrix;
}

struct Start {
  const char* name;
  CellMatrix matrix;
  int d;
};

// The first three sizes are (d/2)² + 1: 10 for d = 6, 50 for 14 and 82 for 18. The last start has
// an odd d, which the even diagonal values step over.
std::vector<Start> Starts() {
  std::vector<Start> starts;
  starts.push_back({"empty 10", CellMatrix(10), 6});
  starts.push_back({"empty 50", CellMatrix(50), 14});
  starts.push_back({"sparse 82", RandomExactMatrix(82, 60, 3), 18});
  starts.push_back({"odd degree 20", RandomExactMatrix(20, 12, 4), 9});
  return starts;
}

TEST(RandomCompletionTest, AddsEdgesUntilNoVacancyIsLeft) {
  for (const Start& start : Starts()) {
    for (std::int32_t trial : {1, 2, 17}) {
      CellMatrix matrix = start.matrix;
      RandomCompletion(matrix, start.d, trial);
      const int n = matrix.size();
      for (int a = 1; a <= n; ++a) {
        for (int b = 1; b <= n; ++b) {
          ASSERT_FALSE(matrix.IsVacancy(a, b, start.d)) << start.name << " " << a << "," << b;
          // Edges are only added: every edge of the start is kept.
          if (start.matrix(a, b) == 1) {
            ASSERT_EQ(matrix(a, b), 1) << start.name;
          }
        }
        // An even degree value stops a vertex at it; an odd one is never
        // met exactly, so its vertices go on while no cycle forbids it.
        if (start.d % 2 == 0) {
          ASSERT_LE(matrix(a, a), start.d) << start.name;
        }
      }
      EXPECT_TRUE(CountsExact(matrix)) << start.name;
      EXPECT_TRUE(matrix.KnownSymmetric()) << start.name;
    }
  }
}

TEST(RandomCompletionTest, TheTrialNumberAloneDecidesTheResult) {
  const CellMatrix start = RandomExactMatrix(82, 40, 9);
  std::vector<CellMatrix> results;
  for (std::int32_t trial = 1; trial <= 6; ++trial) {
    CellMatrix first = start;
    CellMatrix second = start;
    RandomCompletion(first, 18, trial);
    // The pair order and scratch kept between trials change nothing.
    const std::vector<std::uint32_t> pairs = PairsInRowOrder(82);
    // Deliberately of the wrong length and content, so the run must set up its scratch itself.
    std::vector<std::uint32_t> order = {7, 7, 7};
    RandomCompletion(second, 18, trial, pairs, order);
    EXPECT_EQ(first, second) << trial;
    results.push_back(first);
  }
  // The six trials must differ pairwise; otherwise averaging over trials would count one result
  // several times.
  for (std::size_t i = 0; i < results.size(); ++i) {
    for (std::size_t j = i + 1; j < results.size(); ++j) {
      EXPECT_FALSE(results[i] == results[j]) << "trials " << i + 1 << " and " << j + 1;
    }
  }
}

// Ten vertices already have the diagonal value 6, giving the sum 60, so there is nothing to add.
TEST(RandomCompletionTest, ACompleteGraphStaysAsItIs) {
  CellMatrix matrix = PetersenGraph();
  RandomCompletion(matrix, 6, 1);
  EXPECT_EQ(matrix, PetersenGraph());
  EXPECT_EQ(DiagonalSum(matrix), 60);
}

TEST(RandomCompletionTest, AnAbortStopsTheCompletionEarly) {
  CellMatrix matrix(400);
  int asked = 0;
  std::vector<std::uint32_t> order;
  // Answering true at once must end the run without a second question, although 79800 pairs are
  // waiting.
  RandomCompletion(matrix, 40, 1, PairsInRowOrder(400), order, [&] {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(matrix, CellMatrix(400)) << "stopped during the shuffle, before any edge";
}

}  // namespace
}  // namespace kelvora
