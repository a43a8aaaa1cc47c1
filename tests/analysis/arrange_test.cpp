/*
 * Checks that arranging a matrix renumbers its vertices into a canonical form while leaving the
 * graph the same. ArrangeOrder is tested for the numbering alone, ArrangeMatrix for its effect on
 * a GraphState, and RunToolsCommand for the menu route, including the refusal. Expectations come
 * from two sources: the adjacency that known Moore graphs must end with, and LiteralArrange, a
 * slow reference that moves the matrix cells at every step. The degree travels doubled, as D, so a
 * Petersen graph of degree 3 is set up with 6.
 */
#include "analysis/arrange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/tools_menu.h"
#include "core/number_text.h"
#include "tests/analysis/graph_states.h"
#include "tests/analysis/test_graphs.h"
#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

using testing::GraphOf;
using testing::RecordingHost;

bool Adjacent(const GraphState& state, int a, int b) { return state.Matrix(a, b) == 1; }

// The three phases step by step as written, exchanging rows and columns of
// the matrix itself at every relabelling, every range cut at N.
CellMatrix LiteralArrange(CellMatrix m, int double_degree) {
  const int n = m.size();
  // q ends in .5 for an odd D, so each limit below is computed in full and only then rounded: D =
  // 9 gives q + 1 = 5.5.
  const double q = double_degree / 2.0;
  auto nearest = [](double x) { return static_cast<int>(RoundHalfEven(x)); };
  // Rows and columns must be exchanged with the same pair; one without the other would change
  // which vertices are joined instead of only their numbers.
  auto relabel = [&m](int r, int s) {
    (void)m.SwapRows(r, s);
    (void)m.SwapColumns(r, s);
  };
  // Phase one moves neighbours of vertex 1 to the front: D = 6 fills positions 2 to 4. The inner
  // loop goes on after a hit, so each later neighbour also passes through position r.
  for (int r = 2, last = nearest(q + 1); r <= std::min(last, n); ++r) {
    if (m(1, r) != 1) {
      for (int s = r + 1; s <= n; ++s) {
        if (m(1, s) == 1) relabel(r, s);
      }
    }
  }
  // Phase two gives each vertex d its own run of q - 1 positions. With D = 6, vertex 2 gets 5..6
  // and vertex 3 gets 7..8; in a Petersen graph 9 and 10 are then left for vertex 4.
  for (int d = 2, last_d = nearest(q); d <= std::min(last_d, n); ++d) {
    for (int r = nearest((q - 1) * (d - 1) + 3), last = nearest((q - 1) * d + 2);
         r <= std::min(last, n); ++r) {
      if (m(d, r) != 1) {
        for (int s = r + 1; s <= n; ++s) {
          if (m(d, s) == 1) relabel(r, s);
        }
      }
    }
  }
  const int step = nearest(q - 1);
  // Phase three orders the later blocks by their links to the first one. With D = 6 and i = 5, r
  // is 7 and 9 and s stops at 8 and 10, so no exchange leaves its block. Where the step rounds to
  // 0, as for D = 3, i would start at 4, above its limit of 3, and the inner loop is not entered.
  for (int i = nearest(q + 2); i <= std::min(double_degree, n); ++i) {
    for (int r = nearest(q - 1 + i); r <= n; r += step) {
      if (m(i, r) != 1) {
        for (int s = r + 1, last = double_degree + r - i; s <= std::min(last, n); ++s) {
          if (m(i, s) == 1) relabel(r, s);
        }
      }
    }
  }
  return m;
}

TEST(ArrangeTest, PetersenGraphUnderAnyNumberingEndsCanonical) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    GraphState state = GraphOf(
        10, testing::Renumbered(testing::PetersenEdges(), testing::RandomNumbering(10, seed)), 6);
    ASSERT_TRUE(ArrangeMatrix(state));
    const std::string name = "seed " + std::to_string(seed);
    // These lines fix 13 of the 15 edges. The other two join 7 and 8 to 9 and 10, and since the
    // graph has no triangle they can only be 7-10 and 8-9.
    for (int v : {2, 3, 4}) EXPECT_TRUE(Adjacent(state, 1, v)) << name;
    for (int v : {5, 6}) EXPECT_TRUE(Adjacent(state, 2, v)) << name;
    for (int v : {7, 8}) EXPECT_TRUE(Adjacent(state, 3, v)) << name;
    for (int v : {9, 10}) EXPECT_TRUE(Adjacent(state, 4, v)) << name;
    for (int v : {7, 9}) EXPECT_TRUE(Adjacent(state, 5, v)) << name;
    for (int v : {8, 10}) EXPECT_TRUE(Adjacent(state, 6, v)) << name;
  }
}

TEST(ArrangeTest, MooreGraphOfDegreeSevenEndsCanonical) {
  const int k = 7;
  GraphState state = GraphOf(
      50, testing::Renumbered(testing::HoffmanSingletonEdges(), testing::RandomNumbering(50, 9)),
      2 * k);
  const std::vector<testing::Edge> edges_before = testing::EdgesOf(state.Matrix);
  ASSERT_TRUE(ArrangeMatrix(state));
  EXPECT_EQ(testing::EdgesOf(state.Matrix).size(), edges_before.size());
  // First vertex of block j, the k - 1 vertices hanging from vertex j + 1. For k = 7 block 1 is
  // 9..14, block 2 is 15..20 and block 7 ends at 50.
  auto block_start = [k](int j) { return k + 2 + (j - 1) * (k - 1); };
  for (int v = 2; v <= k + 1; ++v) EXPECT_TRUE(Adjacent(state, 1, v)) << v;
  for (int d = 2; d <= k + 1; ++d) {
    for (int o = 0; o < k - 1; ++o) EXPECT_TRUE(Adjacent(state, d, block_start(d - 1) + o)) << d;
  }
  // Between the first block and every later one, an identity matrix.
  for (int o = 0; o < k - 1; ++o) {
    for (int j = 2; j <= k; ++j) {
      for (int p = 0; p < k - 1; ++p) {
        EXPECT_EQ(Adjacent(state, block_start(1) + o, block_start(j) + p), o == p)
            << "offset " << o << ", block " << j << ", offset " << p;
      }
    }
  }
  // Arranging the canonical form again changes nothing.
  const CellMatrix arranged = state.Matrix;
  ASSERT_TRUE(ArrangeMatrix(state));
  EXPECT_EQ(state.Matrix, arranged);
}

TEST(ArrangeTest, EveryNeighbourMetIsRelabelledWithTheTarget) {
  // Vertex 1 is joined to 5, 7 and 9 but not to 2; with D = 2 only
  // position 2 is filled.
  const CellMatrix matrix = testing::FromEdges(10, {{1, 5}, {1, 7}, {1, 9}});
  // Entry r is the old number of the vertex now at r. Position 2 is exchanged with 5, then 7, then
  // 9, so it ends with 9, while 2 lands at 5, 5 at 7 and 7 at 9.
  const std::vector<int> expected = {1, 9, 3, 4, 2, 6, 5, 8, 7, 10};
  EXPECT_EQ(ArrangeOrder(matrix, 2), expected);

  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InstallMatrix(state, host, matrix, 2));
  ASSERT_TRUE(ArrangeMatrix(state));
  EXPECT_EQ(state.Matrix, testing::FromEdges(10, {{1, 2}, {1, 7}, {1, 9}}));
}

TEST(ArrangeTest, MatchesTheLiteralProcedureAndKeepsTheGraph) {
  const struct {
    int n;
    int double_degree;
    double density;
  } cases[] = {
      {10, 6, 0.3},
      {26, 10, 0.2},
      {50, 14, 0.15},
      // Sizes that are not (D / 2)^2 + 1, with D odd, and D from a file far
      // beyond what N can hold: every range stops at N.
      {20, 9, 0.25},
      {12, 20, 0.5},
      {7, 40, 0.6},
      {30, 3, 0.3},
      {5, 2, 0.5},
      {2, 2, 1.0},
  };
  std::mt19937 random(4);
  for (const auto& test : cases) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      // Raw cells: the procedure reads only which cells are exactly 1, and
      // the permutation must carry every code with it.
      CellMatrix before(test.n);
      std::bernoulli_distribution edge(test.density);
      std::uniform_int_distribution<int> other(2, 6);
      for (int r = 1; r <= test.n; ++r) {
        for (int c = 1; c <= test.n; ++c) {
          // The two halves are drawn independently, so the matrix is in general not symmetric and
          // a mix-up of rows and columns would show. The diagonal never gets a 1.
          before.Set(r, c, static_cast<std::uint8_t>(r != c && edge(random) ? 1 : other(random)));
        }
      }
      const std::vector<int> order = ArrangeOrder(before, test.double_degree);
      // The order has to be a permutation of 1..n before it can serve as an index into the old
      // matrix further down.
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (int v = 1; v <= test.n; ++v) ASSERT_EQ(sorted[static_cast<std::size_t>(v - 1)], v);

      GraphState state;
      RecordingHost host;
      ASSERT_TRUE(InstallMatrix(state, host, before, test.double_degree));
      ASSERT_TRUE(ArrangeMatrix(state));
      const std::string name = std::to_string(test.n) + "/" + std::to_string(test.double_degree);
      EXPECT_EQ(state.Matrix, LiteralArrange(before, test.double_degree)) << name;
      for (int r = 1; r <= test.n; ++r) {
        for (int c = 1; c <= test.n; ++c) {
          // The order maps new numbers to old ones, so it is applied to the old matrix; the
          // inverse mapping would fail here.
          ASSERT_EQ(state.Matrix(r, c), before(order[static_cast<std::size_t>(r - 1)],
                                               order[static_cast<std::size_t>(c - 1)]))
              << name;
        }
      }
    }
  }
}

TEST(ArrangeTest, EmptyMatrixStaysAndTheMenuRedraws) {
  GraphState state = GraphOf(10, {}, 6);
  const CellMatrix before = state.Matrix;
  RecordingHost host;
  EXPECT_EQ(RunToolsCommand(state, host, kToolsArrangeMatrix), ToolsFollowUp::RedrawMatrix);
  EXPECT_EQ(state.Matrix, before);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(state.Busy());
}

TEST(ArrangeTest, RefusedWhileAnotherProcedureRuns) {
  GraphState state = GraphOf(
      10, testing::Renumbered(testing::PetersenEdges(), testing::RandomNumbering(10, 2)), 6);
  const CellMatrix before = state.Matrix;
  // Held until the end of the test, so the command below meets a procedure that is still running.
  LongProcedureGuard other(state, "Smart Fill");
  RecordingHost host;
  EXPECT_EQ(RunToolsCommand(state, host, kToolsArrangeMatrix), ToolsFollowUp::None);
  EXPECT_EQ(state.Matrix, before);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].text.find("Smart Fill"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
