/*
 * Checks the edge count and the completion at three levels: labels written to a recording host,
 * figures computed from a state, and the text of a bare fraction. The figures rest on the diagonal
 * sum S, to which one edge adds 4, two at either end. The edge figure is S / 2, and the completion
 * is S / D / N, with D the doubled target degree and N the number of vertices. Tests fill the
 * diagonal either through edges or by writing codes straight into it.
 */
#include "analysis/properties.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/analysis/test_graphs.h"
#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

using testing::RecordingHost;

TEST(PropertiesTest, FiguresAfterInitMatrixAndAfterAnUpdate) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 50, 14));
  const std::map<int, std::string> initial = {{2, "50"}, {4, "7"},    {6, "2500"},
                                              {8, "0"},  {10, "350"}, {12, "0%"}};
  EXPECT_EQ(host.labels, initial);
  UpdateProperties(state, host);
  EXPECT_EQ(host.labels, initial);

  ASSERT_TRUE(
      InstallMatrix(state, host, testing::FromEdges(50, testing::HoffmanSingletonEdges()), 14));
  // Clearing the map leaves only what the update writes, which is labels 8 and 12. Here 50
  // vertices of degree 7 have diagonal code 14, so S = 700, S / 2 = 350 and 700 / 14 / 50 = 1.
  host.labels.clear();
  UpdateProperties(state, host);
  const std::map<int, std::string> complete = {{8, "350"}, {12, "100%"}};
  EXPECT_EQ(host.labels, complete);
}

TEST(PropertiesTest, CompletionRoundsToFourDecimalsOfTheFraction) {
  // The completion reads only the diagonal: S / D / N.
  const struct {
    int n;
    int double_degree;
    std::vector<std::pair<int, int>> diagonals;  // (vertex, code)
    std::string edges;
    std::string completion;
  } cases[] = {
      // Half the target degree everywhere.
      {10,
       6,
       {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}},
       "15",
       "50%"},
      // D odd: 4.5 is the degree, the sum 4 is divided by 9 and 20.
      {20, 9, {{1, 2}, {2, 2}}, "2", "2.22%"},
      // 2/3 / 10 = 0.0666...: four decimals 0.0667.
      {10, 3, {{1, 2}}, "1", "6.67%"},
      // An odd diagonal sum gives a half edge.
      {10, 6, {{1, 3}}, "1.5", "5%"},
  };
  for (const auto& test : cases) {
    GraphState state;
    RecordingHost host;
    ASSERT_TRUE(InitMatrix(state, host, test.n, test.double_degree));
    for (const auto& [vertex, code] : test.diagonals) {
      // No edges stand behind these codes. In the first case ten codes of 3 give S = 30, hence 15
      // edges and 30 / 6 / 10 = 0.5.
      state.Matrix.Set(vertex, vertex, static_cast<std::uint8_t>(code));
    }
    const PropertyFigures figures = ComputePropertyFigures(state);
    EXPECT_EQ(figures.Edges, test.edges) << test.completion;
    EXPECT_EQ(figures.Completion, test.completion) << test.edges;
  }
}

TEST(PropertiesTest, CompletionIsRoundedOnceFromItsExactValue) {
  // E disjoint edges give S = 4E. In each case c * 10000 rounds onto an
  // exact half in double precision, while c itself lies above the half:
  // 4 / 40 / 400 is 0.000250000000000000005..., and 0.00625 (13, 18, 33
  // and 36 edges below) is 0.006250000000000000347...
  const struct {
    int n;
    int edges;
    const char* completion;
  } cases[] = {
      {400, 1, "0.03%"}, {260, 13, "0.63%"}, {320, 18, "0.63%"},
      {480, 33, "0.63%"}, {512, 36, "0.63%"},
  };
  for (const auto& test : cases) {
    GraphState state;
    RecordingHost host;
    const std::optional<SizeChoice> size = ChooseSize(test.n);
    ASSERT_TRUE(size.has_value());
    ASSERT_TRUE(InitMatrix(state, host, size->GraphSize, size->DoubleDegree));
    for (int e = 0; e < test.edges; ++e) {
      // The pairs 1-2, 3-4 and so on share no vertex. Thirteen edges on 260 vertices give S = 52,
      // and 52 / 32 / 260 = 0.00625 must end as 0.63%; scaling to 62.5 first and rounding half to
      // even would give 0.62%.
      ASSERT_EQ(state.Matrix.ToggleEdge(2 * e + 1, 2 * e + 2), EditResult::Done);
    }
    EXPECT_EQ(ComputePropertyFigures(state).Completion, test.completion) << test.n;
  }
}

// Trailing zeros are dropped, and values above 1 are not capped.
TEST(PropertiesTest, CompletionTextOfAFraction) {
  const struct {
    double completion;
    const char* text;
  } cases[] = {
      {0.0, "0%"},         {1.0, "100%"},       {0.5, "50%"},    {0.123456, "12.35%"},
      {0.99995, "100%"},   {0.00004, "0%"},     {0.00005, "0.01%"},  // 0.0000500000000000000024
      {2.5, "250%"},       {0.000149999, "0.01%"}, {1.0 / 3.0, "33.33%"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(CompletionText(test.completion), test.text) << test.completion;
  }
}

TEST(PropertiesTest, CompletionOfTwelvePointThreeFive) {
  // S / (D N) = 30864 / (100 * 2500) = 0.123456, shown as 12.35.
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 2500, 100));
  // S is 240 * 128 + 144 = 30864, and label 8 shows half of it.
  for (int v = 1; v <= 240; ++v) state.Matrix.Set(v, v, 128);
  state.Matrix.Set(241, 241, 144);
  UpdateProperties(state, host);
  EXPECT_EQ(host.labels[8], "15432");
  EXPECT_EQ(host.labels[12], "12.35%");
}

// With D = 0 the completion would divide by zero, so a dash takes its place while the edge figure
// is still written.
TEST(PropertiesTest, NoTargetDegreeShowsNoCompletion) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 4, 0));
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  UpdateProperties(state, host);
  EXPECT_EQ(host.labels[8], "2");
  EXPECT_EQ(host.labels[12], "-");
}

}  // namespace
}  // namespace kelvora
