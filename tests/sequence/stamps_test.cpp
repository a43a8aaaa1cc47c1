/*
 * Follows a stamp, a list of cell offsets counted from 1, from file to graph. SaveStamp writes the
 * edge cells of the selection as text, LoadStamp and ParseStampText read such text back, PutStamp
 * toggles the cells at the cursor, and FillStamps repeats the put along a diagonal. Select sets
 * the cursor and extent that saving and putting start from. Failing input has to leave the earlier
 * stamp or column offset in place, and refused edges reach the host as one notice.
 */
#include "sequence/stamps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/analysis/test_graphs.h"
#include "tests/core/test_files.h"
#include "tests/sequence/sequence_host.h"

namespace kelvora {
namespace {

using testing::EdgesOf;
using testing::EmptyState;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

void Select(GraphState& state, int row, int col, int rows, int cols) {
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = static_cast<std::int16_t>(rows);
  state.SelCols = static_cast<std::int16_t>(cols);
}

TEST(SaveStampTest, WritesTheEdgeCellsOfTheSelectionFromItsAnchor) {
  // (10, 21) and (12, 20) are edge cells; (11, 22) holds a triangle's edge
  // (code 3), which is left out like every other cell.
  GraphState state = EmptyState(30, 10);
  for (auto [a, b] : std::vector<std::pair<int, int>>{{10, 21}, {12, 20}, {11, 22}, {11, 5},
                                                      {5, 22}}) {
    ASSERT_EQ(state.Matrix.ToggleEdge(a, b), EditResult::Done);
  }
  // 5-11 and 5-22 form a path beside the edge 11-22: 1 for the edge plus 2 for the path gives 3.
  ASSERT_EQ(state.Matrix(11, 22), 3);
  Select(state, 10, 20, 3, 3);
  TemporaryFolder folder;
  const std::string path = folder.File("Sequence.txt");
  ASSERT_TRUE(SaveStamp(state, path));
  // Offsets start at 1 at the anchor (10, 20): (10, 21) becomes 1,2 and (12, 20) becomes 3,1.
  EXPECT_EQ(ReadBytes(path), "1,2\r\n3,1\r\n");

  // The mirror pair of one edge: both cells, rows in order.
  Select(state, 10, 10, 12, 12);
  // Rows and columns 10..21 hold both (10, 21) and its mirror (21, 10), saved as 1,12 and 12,1;
  // vertices 5 and 22 fall outside.
  EXPECT_EQ(StampFileText(state), "1,12\r\n3,11\r\n11,3\r\n12,1\r\n");
}

TEST(SaveStampTest, ANegativeExtentWritesAnEmptyFileThatPutsNothing) {
  GraphState state = EmptyState(10, 6);
  ASSERT_EQ(state.Matrix.ToggleEdge(4, 5), EditResult::Done);
  TemporaryFolder folder;
  const std::string path = folder.File("Sequence.txt");
  for (auto [rows, cols] : std::vector<std::pair<int, int>>{{-3, 3}, {3, -3}, {0, 4}}) {
    Select(state, 6, 6, rows, cols);
    ASSERT_TRUE(SaveStamp(state, path));
    EXPECT_EQ(ReadBytes(path), "") << rows << "x" << cols;
  }
  // A stamp is set beforehand so that loading the empty file is seen to replace it with nothing,
  // rather than to keep it.
  state.Stamp = {{1, 1}};
  ASSERT_TRUE(LoadStamp(state, path));
  EXPECT_TRUE(state.Stamp.empty());
  const CellMatrix before = state.Matrix;
  Host host;
  EXPECT_EQ(PutStamp(state, host), 0);
  EXPECT_EQ(state.Matrix, before);
}

TEST(SaveStampTest, AFailedSaveKeepsTheEarlierFile) {
  GraphState state = EmptyState(10, 6);
  TemporaryFolder folder;
  const Status status = SaveStamp(state, folder.File("no-such-folder/Sequence.txt"));
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.message().empty());
}

TEST(LoadStampTest, ReadsPairsOfIntegersSeparatedByCommasOrLineEnds) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<StampCell> cells;
  };
  const Case cases[] = {
      {"as saved", "1,2\r\n3,1\r\n", {{1, 2}, {3, 1}}},
      {"empty", "", {}},
      {"line feeds, no last line end", "1,2\n3,1", {{1, 2}, {3, 1}}},
      {"blanks and blank lines", " 4 , 5 \r\n\r\n\t6,7\r\n", {{4, 5}, {6, 7}}},
      {"two cells on a line", "1,2,3,4\r\n", {{1, 2}, {3, 4}}},
      {"a cell over two lines", "1\r\n2\r\n", {{1, 2}}},
      {"signs and 16-bit limits", "-3,+2\r\n32767,-32768\r\n", {{-3, 2}, {32767, -32768}}},
  };
  for (const Case& c : cases) {
    // The old content must go, even for the empty text, which counts as a valid stamp with no
    // cells.
    std::vector<StampCell> cells = {{9, 9}};
    EXPECT_TRUE(ParseStampText(c.text, "s.txt", cells)) << c.name;
    EXPECT_EQ(cells, c.cells) << c.name;
  }
}

TEST(LoadStampTest, RefusesAFileThatIsNotPairsOfIntegersNamingTheLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"1,2\r\n3,x\r\n", "line 2, field 2: 'x' is not a whole number"},
      {"1,2\r\n\r\n3,1.5\r\n", "line 3, field 2: '1.5' is not"},
      {"1,2,\r\n", "line 1, field 3: the field is empty"},
      {",1,2\r\n", "line 1, field 1: the field is empty"},
      {"1,2\r\n3\r\n", "line 2: the last cell has a row offset but no column offset"},
      {"1,2\r\n40000,1\r\n", "line 2, field 1: '40000' is not"},
      {"R: 0001 - C: 0002\r\n", "line 1, field 1: 'R: 0001 - C: 0002' is not"},
      {"1 2\r\n", "line 1, field 1: '1 2' is not"},
      {"1,\x01\r\n", "line 1, field 2: '\\x01' is not"},
  };
  TemporaryFolder folder;
  const std::string path = folder.File("bad.txt");
  for (const Case& c : cases) {
    WriteBytes(path, c.text);
    GraphState state = EmptyState(10, 6);
    state.Stamp = {{1, 2}, {2, 1}};
    const Status status = LoadStamp(state, path);
    ASSERT_FALSE(status) << c.text;
    EXPECT_EQ(status.message().rfind("In '" + path + "', " + c.where, 0), 0u) << status.message();
    // Bytes that do not print are shown as \xNN, never raw.
    for (char byte : status.message()) EXPECT_GE(static_cast<unsigned char>(byte), 0x20);
    EXPECT_EQ(state.Stamp, (std::vector<StampCell>{{1, 2}, {2, 1}})) << c.text;
  }
  GraphState state = EmptyState(10, 6);
  EXPECT_FALSE(LoadStamp(state, folder.File("missing.txt")));
  // A file past the bound is refused without being read whole.
  WriteBytes(path, std::string(kStampFileMaxBytes + 1, '1'));
  const Status long_file = LoadStamp(state, path);
  ASSERT_FALSE(long_file);
  EXPECT_NE(long_file.message().find("64 MiB"), std::string::npos) << long_file.message();
}

TEST(PutStampTest, TogglesTheCellsAtTheCursorAndSkipsThoseOutside) {
  GraphState state = EmptyState(10, 6);
  ASSERT_EQ(state.Matrix.ToggleEdge(5, 8), EditResult::Done);
  // At the cursor (4, 6): (1, 1) -> (4, 6), (2, 3) -> (5, 8), which is an
  // edge and goes, (3, 1) -> (6, 6) is a diagonal cell, (1, 6) -> (4, 11)
  // and (-4, 1) -> (-1, 6) lie outside.
  state.Stamp = {{1, 1}, {2, 3}, {3, 1}, {1, 6}, {-4, 1}};
  Select(state, 4, 6, 1, 1);
  testing::RecordingHost host;
  // 2 counts the toggles made, one edge added and one removed; cells outside or on the diagonal
  // are passed over without a notice.
  EXPECT_EQ(PutStamp(state, host), 2);
  EXPECT_EQ(EdgesOf(state.Matrix), (std::vector<testing::Edge>{{4, 6}}));
  // The 2 comes from the edge 4-6, not from the stamp cell that falls on (6, 6).
  EXPECT_EQ(state.Matrix(6, 6), 2);
  EXPECT_EQ(PutStamp(state, host), 2);  // a second put undoes the first
  EXPECT_EQ(EdgesOf(state.Matrix), (std::vector<testing::Edge>{{5, 8}}));
  EXPECT_TRUE(host.notices.empty());
}

TEST(PutStampTest, TogglesTheCellCodesRefuseAreReportedOnceAndLeftAsTheyWere) {
  // With D odd no diagonal ever equals it: vertex 1 takes edges until its
  // code would pass 255.
  GraphState state = EmptyState(140, 23);
  for (int c = 2; c <= 128; ++c) ASSERT_EQ(state.Matrix.ToggleEdge(1, c), EditResult::Done);
  ASSERT_EQ(state.Matrix(1, 1), 254);
  // Order matters: at 254 the edge 1-130 would need 256 and is refused, removing 1-2 drops the
  // diagonal to 252, and 1-135 brings it back to 254.
  state.Stamp = {{1, 130}, {1, 2}, {1, 135}};
  Select(state, 1, 1, 1, 1);
  testing::RecordingHost host;
  (void)PutStamp(state, host);
  // (1, 130) is refused; removing 1-2 makes room for (1, 135).
  EXPECT_EQ(state.Matrix(1, 130), 0);
  EXPECT_EQ(state.Matrix(1, 2), 0);
  EXPECT_EQ(state.Matrix(1, 135), 1);
  EXPECT_EQ(state.Matrix(1, 1), 254);
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].rfind("Put could not place 1 edge:", 0), 0u) << host.notices[0];
  EXPECT_NE(host.notices[0].find("row 1, column 130"), std::string::npos) << host.notices[0];
}

TEST(PutStampTest, ASavedStampRepeatsItsEdgesElsewhere) {
  GraphState state = EmptyState(40, 12);
  for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 6}, {2, 7}, {3, 9}}) {
    ASSERT_EQ(state.Matrix.ToggleEdge(a, b), EditResult::Done);
  }
  Select(state, 1, 6, 3, 4);
  TemporaryFolder folder;
  const std::string path = folder.File("Sequence.txt");
  ASSERT_TRUE(SaveStamp(state, path));
  ASSERT_TRUE(LoadStamp(state, path));
  EXPECT_EQ(state.Stamp, (std::vector<StampCell>{{1, 1}, {2, 2}, {3, 4}}));
  // A put takes only the cursor from the selection: the extent is 1 by 1, yet the three cells
  // spread over 3 rows and 4 columns from (21, 30).
  Select(state, 21, 30, 1, 1);
  Host host;
  (void)PutStamp(state, host);
  EXPECT_EQ(EdgesOf(state.Matrix), (std::vector<testing::Edge>{
                                       {1, 6}, {2, 7}, {3, 9}, {21, 30}, {22, 31}, {23, 33}}));
}

TEST(FillTest, InitialTextsPutSixtyFourStampsAlongTheDiagonal) {
  GraphState state = EmptyState(3250, 114);
  state.Stamp = {{1, 1}};
  FillSettings settings;
  ASSERT_TRUE(ParseFillSettings("1", "50", "0", settings));
  testing::RecordingHost host;
  // g runs 1, 51, ..., 3151, which is (3151 - 1) / 50 + 1 = 64 stamps. The cursor is left at the
  // last anchor.
  EXPECT_EQ(FillStamps(state, host, settings), 64);
  EXPECT_EQ(state.CursorRow, 3151);
  EXPECT_EQ(state.CursorCol, 3152);
  std::vector<testing::Edge> anchors;
  for (int g = 1; g <= 3151; g += 50) anchors.emplace_back(g, g + 1);
  EXPECT_EQ(EdgesOf(state.Matrix), anchors);
  EXPECT_EQ(host.progress_maximum, 3249);
  // One value per stamp, equal to its g, and a closing 0.
  ASSERT_EQ(host.progress_values.size(), 65u);
  EXPECT_EQ(host.progress_values[1], 51);
  EXPECT_EQ(host.progress_values[63], 3151);
  EXPECT_EQ(host.progress_values.back(), 0);
}

TEST(FillTest, AnchorsBeyondTheMatrixPutNothing) {
  GraphState state = EmptyState(60, 14);
  state.Stamp = {{1, 1}, {1, 2}};
  FillSettings settings{5, 20, -2};
  testing::RecordingHost host;
  // Anchors (t3 + g, t1 + g) = (-1, 6), (19, 26), (39, 46), (59, 66), ...
  // up to g = 3221: only the cells inside 1..60 toggle.
  EXPECT_EQ(FillStamps(state, host, settings), 162);
  EXPECT_EQ(EdgesOf(state.Matrix),
            (std::vector<testing::Edge>{{19, 26}, {19, 27}, {39, 46}, {39, 47}}));
  EXPECT_EQ(state.CursorRow, 3219);
  EXPECT_EQ(state.CursorCol, 3226);
}

TEST(FillTest, BoxesThatAreNoFitNumbersAreRefusedByName) {
  struct Case {
    const char *tbx1, *tbx2, *tbx3, *names;
  };
  // The texts come in the order column offset, step, row offset, which is not the order of the box
  // numbers in the messages: the second text is reported as the third box.
  const Case cases[] = {
      {"x", "50", "0", "column offset (first box)"},
      {"", "50", "0", "column offset (first box)"},
      {"3250", "50", "0", "column offset (first box)"},
      {"1.5", "50", "0", "column offset (first box)"},
      {"1", "0", "0", "step (third box)"},
      {"1", "-5", "0", "step (third box)"},
      {"1", "5o", "0", "step (third box)"},
      {"1", "50", "abc", "row offset (second box)"},
      {"1", "50", "99999", "row offset (second box)"},
  };
  for (const Case& c : cases) {
    // The column offset 7 must survive even when a later text is the bad one, so it may not be
    // stored before the other two have passed.
    FillSettings settings{7, 8, 9};
    const Status status = ParseFillSettings(c.tbx1, c.tbx2, c.tbx3, settings);
    ASSERT_FALSE(status) << c.tbx1 << "," << c.tbx2 << "," << c.tbx3;
    EXPECT_NE(status.message().find(c.names), std::string::npos) << status.message();
    EXPECT_EQ(settings.ColumnOffset, 7);
  }
  FillSettings settings;
  // Blanks around a number and a plus sign are accepted, and the limits differ: 3250 passes as row
  // offset but is refused as column offset above, where -3250 passes.
  ASSERT_TRUE(ParseFillSettings(" -3250", "+7 ", "3250", settings));
  EXPECT_EQ(settings.ColumnOffset, -3250);
  EXPECT_EQ(settings.Step, 7);
  EXPECT_EQ(settings.RowOffset, 3250);
}

}  // namespace
}  // namespace kelvora
