/*
 * Checks how a graph state is set up: InitMatrix sizes the cells and the grid lines, resets the
 * selection and sends the labels to the host, and ChooseSize turns a number into a size and its D.
 * A LongProcedureGuard blocks InitMatrix while it is held. A RecordingHost keeps the labels and
 * counts the view updates, so the tests can also see that a refused call sent no update.
 */
#include "core/graph_state.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

using testing::RecordingHost;

TEST(GraphStateTest, InitMatrixAllocatesAndWritesTheLabels) {
  GraphState state;
  RecordingHost host;
  state.SelectionVisible = true;
  state.CursorRow = 40;
  ASSERT_TRUE(InitMatrix(state, host, 50, 14));
  EXPECT_EQ(state.GraphSize, 50);
  EXPECT_EQ(state.DoubleDegree, 14);
  EXPECT_EQ(state.Matrix.size(), 50);
  EXPECT_EQ(state.GridLines.size(), 51u);
  EXPECT_FALSE(state.SelectionVisible);
  EXPECT_EQ(state.CursorRow, 40);  // the cursor is the caller's business
  EXPECT_EQ(host.view_extent_updates, 1);
  // With N = 50 and D = 14, label 4 is D / 2 = 7, label 6 is 50 * 50 and label 10 is 50 * 14 / 2 =
  // 350. An odd D gives a half: 7 shows as "3.5" below.
  const std::map<int, std::string> expected = {{2, "50"}, {4, "7"},    {6, "2500"},
                                               {8, "0"},  {10, "350"}, {12, "0%"}};
  EXPECT_EQ(host.labels, expected);

  ASSERT_TRUE(InitMatrix(state, host, 10, 7));
  EXPECT_EQ(host.labels[4], "3.5");
  EXPECT_EQ(host.labels[10], "35");
}

TEST(GraphStateTest, InitMatrixRefusesBadSizesAndBusyState) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 5, 4));
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  const CellMatrix before = state.Matrix;
  for (int size : {1, 0, -5, 3251}) {
    const Status status = InitMatrix(state, host, size, 4);
    EXPECT_FALSE(status) << size;
    EXPECT_NE(status.message().find("2 to 3250"), std::string::npos);
  }
  {
    LongProcedureGuard guard(state, "AutoComplete");
    ASSERT_TRUE(guard.acquired());
    // Only one guard can hold the state. The second one fails, and its refusal names the procedure
    // that holds it. Size 10 is valid, so the InitMatrix call below can fail only because of the
    // first guard, which is released at the closing brace.
    LongProcedureGuard second(state, "Vacancies");
    EXPECT_FALSE(second.acquired());
    EXPECT_NE(second.Refusal().message().find("AutoComplete"), std::string::npos);
    EXPECT_FALSE(InitMatrix(state, host, 10, 6));
  }
  EXPECT_FALSE(state.Busy());
  EXPECT_EQ(state.GraphSize, 5);
  EXPECT_EQ(state.Matrix, before);
  EXPECT_EQ(host.view_extent_updates, 1);
}

// In these rows D equals 2 * sqrt(size) rounded down: size 52 gives 14.42, so 14.
TEST(GraphStateTest, ChooseSizeRoundsHalvesToEven) {
  const struct {
    double value;
    int size;
    int double_degree;
  } cases[] = {{3, 3, 3},          {32, 32, 11},   {325, 325, 36},  {3250, 3250, 114},
               {50.5, 50, 14},     {51.5, 52, 14}, {2, 2, 2},       {10, 10, 6},
               {5, 5, 4},          {50, 50, 14},   {2.4, 2, 2}};
  for (const auto& c : cases) {
    const auto choice = ChooseSize(c.value);
    ASSERT_TRUE(choice) << c.value;
    EXPECT_EQ(choice->GraphSize, c.size) << c.value;
    EXPECT_EQ(choice->DoubleDegree, c.double_degree) << c.value;
  }
  // The range applies before rounding: 1.99 and 3250.4 would round to 2 and 3250 but are refused.
  for (double value : {1.99, 0.0, -3.0, 3250.4, 32500.0}) EXPECT_FALSE(ChooseSize(value)) << value;
}

}  // namespace
}  // namespace kelvora
