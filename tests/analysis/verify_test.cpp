#include "analysis/verify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/tools_menu.h"
#include "tests/analysis/graph_states.h"
#include "tests/analysis/test_graphs.h"
#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

using testing::GraphOf;
using testing::RecordingHost;

std::vector<std::string> Texts(const RecordingHost& host) {
  std::vector<std::string> texts;
  for (const auto& message : host.messages) texts.push_back(message.text);
  return texts;
}

TEST(VerifyTest, EmptyMatrixAndCompleteMooreGraphs) {
  {
    GraphState state = GraphOf(5, {}, 4);
    RecordingHost host;
    VerifyMatrix(state, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Matrix summary:\r > 25 blanks\r > 0 edges of 10\r > 5 cells of 25\r > 0 errors");
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
  }
  {
    GraphState state = GraphOf(10, testing::PetersenEdges(), 6);
    RecordingHost host;
    VerifyMatrix(state, host);
    EXPECT_EQ(Texts(host), std::vector<std::string>{"Matrix summary:\r > 0 blanks\r > 30 edges of "
                                                    "30\r > 100 cells of 100\r > 0 errors"});
  }
  {
    GraphState state = GraphOf(50, testing::HoffmanSingletonEdges(), 14);
    RecordingHost host;
    VerifyMatrix(state, host);
    EXPECT_EQ(Texts(host), std::vector<std::string>{"Matrix summary:\r > 0 blanks\r > 350 edges "
                                                    "of 350\r > 2500 cells of 2500\r > 0 errors"});
  }
  {
    // An odd D gives a fractional edge target.
    GraphState state = GraphOf(20, {{1, 2}}, 9);
    RecordingHost host;
    VerifyMatrix(state, host);
    EXPECT_EQ(Texts(host), std::vector<std::string>{"Matrix summary:\r > 396 blanks\r > 2 edges "
                                                    "of 90\r > 24 cells of 400\r > 0 errors"});
  }
}

TEST(VerifyTest, OneBoxForEachFaultyRowThenTheSummary) {
  GraphState state = GraphOf(10, testing::PetersenEdges(), 6);
  // Row 4: a diagonal that claims degree 4 (code 8, counted in no class).
  state.Matrix.Set(4, 4, 8);
  RecordingHost host;
  VerifyMatrix(state, host);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "An error has been detected in row 4");
  EXPECT_EQ(host.messages[0].caption, "Error");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(host.messages[1].text,
            "Matrix summary:\r > 0 blanks\r > 30 edges of 30\r > 100 cells of 100\r > 0 errors");
}

TEST(VerifyTest, HandMadeDiagonalsAndConflictsStillReport) {
  GraphState state = GraphOf(10, testing::PetersenEdges(), 6);
  state.Matrix.Set(2, 2, 7);    // odd: half of it is 3.5, not 3
  state.Matrix.Set(3, 3, 200);  // far above 2 (N - 1)
  state.Matrix.Set(5, 5, 1);    // a diagonal 1 counts as an edge cell of its row
  state.Matrix.Set(6, 6, 2);    // and 2 as a two-path: row 6 now claims degree 1
  // An edge cell raised to 3 is a conflict and no longer an edge.
  state.Matrix.Set(1, 2, 3);
  state.Matrix.Set(2, 1, 3);
  RecordingHost host;
  VerifyMatrix(state, host);
  const std::vector<std::string> expected = {
      "An error has been detected in row 1", "An error has been detected in row 2",
      "An error has been detected in row 3", "An error has been detected in row 5",
      "An error has been detected in row 6",
      // 30 edges - 2 raised + the diagonal 1; 60 two-paths + the diagonal 2;
      // diagonals 7, 200, 6, ... are in no class.
      "Matrix summary:\r > 0 blanks\r > 29 edges of 30\r > 100 cells of 100\r > 2 errors"};
  EXPECT_EQ(Texts(host), expected);
}

TEST(VerifyTest, SectionSummaryCountsTheSelection) {
  // The path 1-2-3 plus the edge 4-5: diagonals 2, 4, 2, 2, 2; vertex 6 isolated.
  GraphState state = GraphOf(6, {{1, 2}, {2, 3}, {4, 5}}, 4);
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.SelRows = 2;
  state.SelCols = 2;
  RecordingHost host;
  SectionSummary(state, host);
  // (1,1) = 2 green, (1,2) = (2,1) = 1 blue, (2,2) = 4 counted nowhere.
  EXPECT_EQ(Texts(host), std::vector<std::string>{"Section summary:\r > Blue dots: 2\r > Green "
                                                  "dots: 1\r > Blank cells: 0\r > Total cells: 4"});

  // Rows 5..6, columns 4..6: (5,4) edge, (5,5) = 2 green, (5,6), (6,4),
  // (6,5) open and the isolated vertex's diagonal (6,6) = 0 blank.
  state.CursorRow = 5;
  state.CursorCol = 4;
  state.SelRows = 2;
  state.SelCols = 3;
  host.messages.clear();
  SectionSummary(state, host);
  EXPECT_EQ(Texts(host), std::vector<std::string>{"Section summary:\r > Blue dots: 1\r > Green "
                                                  "dots: 1\r > Blank cells: 4\r > Total cells: 6"});
}

TEST(VerifyTest, ToolsItemOneChoosesBySelection) {
  GraphState state = GraphOf(6, {{1, 2}}, 4);
  const struct {
    int row, col, rows, cols;
    bool visible;
    const char* first_line;
    const char* total;  // the last line of a section summary
  } cases[] = {
      {1, 1, 1, 1, true, "Matrix summary:", ""},
      {1, 1, 1, 5, true, "Matrix summary:", ""},
      {1, 1, 5, 1, true, "Matrix summary:", ""},
      {4, 4, -2, 3, true, "Matrix summary:", ""},
      {4, 4, 3, -2, true, "Matrix summary:", ""},
      {4, 4, -3, -3, true, "Matrix summary:", ""},
      {1, 1, 2, 2, true, "Section summary:", " > Total cells: 4"},
      {2, 3, 4, 3, true, "Section summary:", " > Total cells: 12"},
      // Hidden (a new size or a load came after it): the whole matrix.
      {1, 1, 2, 2, false, "Matrix summary:", ""},
      // Left over from a larger matrix: only its part inside counts, and
      // none inside is no section.
      {5, 4, 4, 4, true, "Section summary:", " > Total cells: 6"},
      {6, 6, 3, 3, true, "Section summary:", " > Total cells: 1"},
      {7, 2, 3, 3, true, "Matrix summary:", ""},
      {100, 100, 528, 449, true, "Matrix summary:", ""},
  };
  for (const auto& test : cases) {
    state.CursorRow = static_cast<std::int16_t>(test.row);
    state.CursorCol = static_cast<std::int16_t>(test.col);
    state.SelRows = static_cast<std::int16_t>(test.rows);
    state.SelCols = static_cast<std::int16_t>(test.cols);
    state.SelectionVisible = test.visible;
    RecordingHost host;
    EXPECT_EQ(RunToolsCommand(state, host, kToolsVerifyMatrix), ToolsFollowUp::None);
    ASSERT_EQ(host.messages.size(), 1u);
    const std::string& text = host.messages[0].text;
    EXPECT_EQ(text.substr(0, text.find('\r')), test.first_line)
        << test.row << "," << test.col << " " << test.rows << " x " << test.cols;
    EXPECT_EQ(text.substr(text.rfind('\r') + 1),
              *test.total != 0 ? test.total : " > 0 errors")
        << test.row << "," << test.col << " " << test.rows << " x " << test.cols;
  }
}

TEST(VerifyTest, SectionReachingPastTheMatrixReadsOnlyItsCells) {
  GraphState state = GraphOf(4, {{3, 4}}, 2);
  state.CursorRow = 3;
  state.CursorCol = 3;
  state.SelRows = 5;  // rows 3..7 of a 4-vertex matrix: rows 3 and 4 count
  state.SelCols = 2;
  RecordingHost host;
  SectionSummary(state, host);
  EXPECT_EQ(Texts(host),
            std::vector<std::string>{"Section summary:\r > Blue dots: 2\r > Green "
                                     "dots: 2\r > Blank cells: 0\r > Total cells: 4"});
}

}  // namespace
}  // namespace kelvora
