/*
 * Checks which grid separators SetGridPattern makes thick. ThickSeparators sets up a state of n
 * vertices, applies a pattern and returns the indices of the marked lines, which run from 0 to n.
 * InitMatrix must come first, because it sizes the lines and clears earlier marks.
 */
#include "view/grid_pattern.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

std::vector<int> ThickSeparators(int n, int d, int option, double start = 0, double step = 0) {
  GraphState state;
  testing::RecordingHost host;
  EXPECT_TRUE(InitMatrix(state, host, n, d));
  SetGridPattern(state, option, start, step);
  EXPECT_EQ(state.GridLines.size(), static_cast<std::size_t>(n) + 1);
  std::vector<int> thick;
  for (std::size_t l = 0; l < state.GridLines.size(); ++l) {
    if (state.GridLines[l] != 0) {
      EXPECT_EQ(state.GridLines[l], 2);
      thick.push_back(static_cast<int>(l));
    }
  }
  return thick;
}

TEST(GridPatternTest, MarksTheChosenSeparators) {
  const struct {
    const char* name;
    int n, d, option;
    double start, step;
    std::vector<int> thick;
  } cases[] = {
      {"canonic 50", 50, 14, kGridPatternCanonic, 0, 0, {0, 1, 8, 14, 20, 26, 32, 38, 44, 50}},
      {"canonic odd D", 20, 9, kGridPatternCanonic, 0, 0, {0, 1, 6, 10, 14, 18}},  // 5.5, 3.5
      {"user 0,5", 12, 6, kGridPatternUser, 0, 5, {0, 5, 10}},
      {"user 3,10", 30, 10, kGridPatternUser, 3, 10, {3, 13, 23}},
      {"user halves", 30, 10, kGridPatternUser, 2.5, 9.5, {2, 12, 22}},
      {"none", 30, 10, kGridPatternNone, 3, 10, {}},
      {"unknown option", 30, 10, 7, 3, 10, {}},
      // Steps that round to 0 end at once and mark their start alone.
      {"canonic N=3", 3, 3, kGridPatternCanonic, 0, 0, {0, 1, 2}},
      {"canonic N=2", 2, 2, kGridPatternCanonic, 0, 0, {0, 1, 2}},
      {"user step 0", 30, 10, kGridPatternUser, 4, 0, {4}},
      {"user step 0.4", 30, 10, kGridPatternUser, 4, 0.4, {4}},
      // Starts outside 0..N mark only what exists.
      {"start below 0", 30, 10, kGridPatternUser, -7, 10, {3, 13, 23}},
      {"start above N", 30, 10, kGridPatternUser, 31, 5, {}},
      {"negative step from above", 30, 10, kGridPatternUser, 40, -5, {30}},
      {"negative step misses N", 30, 10, kGridPatternUser, 41, -5, {}},
      {"negative step from below", 30, 10, kGridPatternUser, 20, -5, {}},
      {"huge start walking down", 30, 10, kGridPatternUser, 1e300, -1, {30}},
  };
  // Start and step are rounded half to even before the walk: 2.5 and 9.5 become 2 and 10, giving
  // 2, 12, 22. A negative step goes on only while the position is at least N, so it can mark N
  // alone: 40, 35, 30 marks 30, while 41, 36, 31 passes it. From 1e300 the walk can't subtract 1
  // at a time, since a double that large does not change.
  for (const auto& c : cases) {
    EXPECT_EQ(ThickSeparators(c.n, c.d, c.option, c.start, c.step), c.thick) << c.name;
  }
}

TEST(GridPatternTest, ANewSizeClearsThePattern) {
  GraphState state;
  testing::RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 50, 14));
  SetGridPattern(state, kGridPatternCanonic);
  // Even the same N and D must clear the marks.
  ASSERT_TRUE(InitMatrix(state, host, 50, 14));
  EXPECT_EQ(state.GridLines, std::vector<std::uint8_t>(51, 0));
}

}  // namespace
}  // namespace kelvora
