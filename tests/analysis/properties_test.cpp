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
      state.Matrix.Set(vertex, vertex, static_cast<std::uint8_t>(code));
    }
    const PropertyFigures figures = ComputePropertyFigures(state);
    EXPECT_EQ(figures.Edges, test.edges) << test.completion;
    EXPECT_EQ(figures.Completion, test.completion) << test.edges;
  }
}

TEST(PropertiesTest, CompletionOfTwelvePointThreeFive) {
  // S / (D N) = 30864 / (100 * 2500) = 0.123456, shown as 12.35.
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 2500, 100));
  for (int v = 1; v <= 240; ++v) state.Matrix.Set(v, v, 128);
  state.Matrix.Set(241, 241, 144);
  UpdateProperties(state, host);
  EXPECT_EQ(host.labels[8], "15432");
  EXPECT_EQ(host.labels[12], "12.35%");
}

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
