/*
 * Checks the Toolbox commands without a window: clearing the matrix, reading a typed vertex number
 * and swapping two vertices. Each test prepares a GraphState with InitMatrix, adds edges with
 * ToggleEdge and lets a ScanHost supply queued answers and record prompts and labels. A refused
 * command must return a false Status with a reason and leave the matrix equal to a copy taken
 * beforehand.
 */
#include "toolbox/toolbox_commands.h"

#include <gtest/gtest.h>

#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::ScanHost;

TEST(ClearMatrixTest, EmptiesTheCellsAndKeepsEverythingElse) {
  GraphState state;
  ScanHost host;
  ASSERT_TRUE(InitMatrix(state, host, 20, 9));
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {7, 19}}) {
    ASSERT_EQ(state.Matrix.ToggleEdge(a, b), EditResult::Done);
  }
  // These values differ from what InitMatrix was asked for, so a clear that set up the whole state
  // again would show.
  state.GridLines[5] = 2;
  state.CursorRow = 4;
  state.SelCols = 3;
  state.SelectionVisible = true;
  const auto labels = host.labels;
  // Taken after InitMatrix, so that only what ClearMatrix itself does to the host can make a
  // difference.
  const int extent_updates = host.view_extent_updates;
  ASSERT_TRUE(ClearMatrix(state));
  EXPECT_EQ(state.Matrix, CellMatrix(20));
  EXPECT_EQ(state.GraphSize, 20);
  EXPECT_EQ(state.DoubleDegree, 9);
  EXPECT_EQ(state.GridLines[5], 2);
  EXPECT_EQ(state.CursorRow, 4);
  EXPECT_EQ(state.SelCols, 3);
  EXPECT_TRUE(state.SelectionVisible);
  EXPECT_EQ(host.labels, labels);
  EXPECT_EQ(host.view_extent_updates, extent_updates);
}

TEST(ClearMatrixTest, IsRefusedWhileALongProcedureRuns) {
  GraphState state;
  ScanHost host;
  ASSERT_TRUE(InitMatrix(state, host, 5, 4));
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  const CellMatrix before = state.Matrix;
  // The guard marks the state busy for as long as it lives, and its name returns in the refusal.
  // It has to be a named variable: a temporary would end before ClearMatrix is called.
  LongProcedureGuard running(state, "AutoComplete");
  const Status status = ClearMatrix(state);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message(), "The matrix cannot be cleared while AutoComplete is running.");
  EXPECT_EQ(state.Matrix, before);
}

TEST(SwapAnswerTest, AcceptsOnlyAWholeNumberNamingAVertex) {
  // With 10 vertices, outer blanks and a plus sign are accepted, but a blank after the sign is
  // not. The longest number overflows 64 bits, yet the refusal must still quote it in full, so its
  // digits have to come from the text.
  const struct {
    std::optional<std::string> answer;
    int vertex;            // 0: refused
    const char* because;   // words of the refusal
  } cases[] = {
      {"7", 7, ""},
      {"  10 ", 10, ""},
      {"+3", 3, ""},
      {"1", 1, ""},
      {std::nullopt, 0, "cancelled"},
      {"", 0, "not a whole number"},
      {"   ", 0, "not a whole number"},
      {"abc", 0, "not a whole number"},
      {"2.5", 0, "not a whole number"},
      {"4abc", 0, "not a whole number"},
      {"1e1", 0, "not a whole number"},
      {"- 3", 0, "not a whole number"},
      {"0", 0, "no vertex 0"},
      {"-2", 0, "no vertex -2"},
      {"11", 0, "no vertex 11: the vertices are 1 to 10"},
      {"99999999999999999999999", 0, "no vertex 99999999999999999999999"},
  };
  for (const auto& c : cases) {
    int vertex = 0;
    const Status status = ParseVertexAnswer(c.answer, 10, vertex);
    const std::string shown = c.answer.value_or("(cancelled)");
    if (c.vertex != 0) {
      EXPECT_TRUE(status) << shown << ": " << status.message();
      EXPECT_EQ(vertex, c.vertex) << shown;
    } else {
      EXPECT_FALSE(status) << shown;
      EXPECT_NE(status.message().find(c.because), std::string::npos) << status.message();
      EXPECT_NE(status.message().find("unchanged"), std::string::npos) << status.message();
    }
  }
}

TEST(SwapRowsAndColumnsTest, RelabelsTwoVerticesAndKeepsTheCounts) {
  GraphState state;
  ScanHost host;
  ASSERT_TRUE(InitMatrix(state, host, 6, 4));
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  ASSERT_EQ(state.Matrix.ToggleEdge(2, 3), EditResult::Done);
  host.answers = {"2", "5"};
  ASSERT_TRUE(SwapRowsAndColumns(state, host));
  EXPECT_EQ(host.prompts, (std::vector<std::string>{"Enter row 1:", "Enter row 2:"}));

  // The same graph built with 5 in the place of 2.
  CellMatrix expected(6);
  // Swapping 2 and 5 turns the edges 1-2 and 2-3 into 1-5 and 5-3.
  ASSERT_EQ(expected.ToggleEdge(1, 5), EditResult::Done);
  ASSERT_EQ(expected.ToggleEdge(5, 3), EditResult::Done);
  EXPECT_EQ(state.Matrix, expected);
  EXPECT_TRUE(state.Matrix.KnownSymmetric());
}

TEST(SwapRowsAndColumnsTest, ARefusedAnswerChangesNothingAndSaysWhy) {
  const struct {
    std::deque<std::optional<std::string>> answers;
    // A bad first answer stops the command at once: "two" gives one box although "3" is still
    // queued.
    std::size_t boxes;  // how many input boxes were shown
    const char* because;
  } cases[] = {
      {{std::nullopt}, 1, "cancelled"},
      {{"2", std::nullopt}, 2, "cancelled"},
      {{"two", "3"}, 1, "not a whole number"},
      {{"2", "7"}, 2, "no vertex 7"},
      {{"0", "3"}, 1, "no vertex 0"},
  };
  for (const auto& c : cases) {
    GraphState state;
    ScanHost host;
    ASSERT_TRUE(InitMatrix(state, host, 6, 4));
    ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
    const CellMatrix before = state.Matrix;
    host.answers = c.answers;
    const Status status = SwapRowsAndColumns(state, host);
    EXPECT_FALSE(status) << c.because;
    EXPECT_NE(status.message().find(c.because), std::string::npos) << status.message();
    EXPECT_EQ(host.prompts.size(), c.boxes) << c.because;
    EXPECT_EQ(state.Matrix, before) << c.because;
  }
}

}  // namespace
}  // namespace kelvora
