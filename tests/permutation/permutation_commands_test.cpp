/*
 * Checks the commands that place permutations as blocks of edges: a single put at the cursor, the
 * solve over a range of block rows, four block sweeps and the super-block sweep. A typical test
 * builds a state, installs a permutation table, copies the matrix and runs the command, then
 * applies a plain block-by-block model to the copy and expects equal matrices. The copy has to be
 * taken before the command, which edits the state in place. Recording hosts stand in for the
 * window and supply the yields, progress values, notices, prompts and grid texts that the tests
 * compare.
 */
#include "permutation/permutation_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/recording_host.h"
#include "tests/permutation/plain_placement.h"

namespace kelvora {
namespace {

using testing::AllPermutations;
using testing::PlainFirstFitting;
using testing::PlainSweep;
using testing::RecordingHost;

// Remembers the permutation grid's texts as well.
class GridHost : public RecordingHost {
 public:
  // A second write to the same cell replaces the first, so the size of the map counts distinct
  // cells, not calls.
  void SetPermutationGridText(int row, int col, const std::string& text) override {
    grid[{row, col}] = text;
  }
  std::map<std::pair<int, int>, std::string> grid;
};

// The first row fixes the length, so the list must not be empty and its rows must be equally long.
// The table counts from 1: in {{1, 2, 3}, {2, 1, 3}} the value at (2, 1) is 2.
PermutationTable TableOf(const std::vector<std::vector<int>>& rows) {
  PermutationTable table(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
  for (std::size_t p = 0; p < rows.size(); ++p) {
    for (std::size_t i = 0; i < rows[p].size(); ++i) {
      table.Set(static_cast<int>(p) + 1, static_cast<int>(i) + 1,
                static_cast<std::uint8_t>(rows[p][i]));
    }
  }
  return table;
}

void UseTable(GraphState& state, PermutationTable table) {
  // Length and count are read before the move below, which gives up the table's contents. The
  // three fields have to agree, so tests change the table through this helper.
  state.PermLength = static_cast<std::uint8_t>(table.Length());
  state.PermCount = static_cast<std::int16_t>(table.Count());
  state.PermTable = std::move(table);
}

GraphState StateWith(int n, int double_degree, const std::vector<std::pair<int, int>>& edges) {
  CellMatrix matrix(n);
  // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in a
  // function with a result.
  for (const auto& [a, b] : edges) EXPECT_EQ(matrix.ToggleEdge(a, b), EditResult::Done);
  GraphState state;
  // A host of its own keeps whatever the installation reports out of the recordings that the test
  // examines.
  RecordingHost host;
  EXPECT_TRUE(InstallMatrix(state, host, std::move(matrix), double_degree));
  return state;
}

// A graph under construction: random edges on open cells.
CellMatrix RandomGraph(int n, int edges, unsigned seed) {
  CellMatrix matrix(n);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  for (int e = 0; e < edges; ++e) {
    const int a = vertex(random);
    const int b = vertex(random);
    // Toggling an existing edge would remove it, and a nonzero cell may also be a path cell. Such
    // draws and a == b are skipped, so the graph can end up with fewer than `edges` edges.
    if (a != b && matrix(a, b) == 0) (void)matrix.ToggleEdge(a, b);
  }
  return matrix;
}

TEST(PermutationCommandsTest, PutPlacesTheFirstPermutationThatFitsAtTheCursor) {
  // Permutation 1 needs the cell (3, 13), a path cell through 3-20-13.
  GraphState state = StateWith(20, 10, {{3, 20}, {20, 13}});
  const CellMatrix start = state.Matrix;
  UseTable(state, TableOf({{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, {5, 4, 3, 2, 1}}));
  state.CursorRow = 1;
  state.CursorCol = 11;
  RecordingHost host;
  // Entry i of a permutation is the column within the block for row i. From the cursor (1, 11),
  // {2, 1, 4, 3, 5} gives (1, 12), (2, 11), (3, 14), (4, 13) and (5, 15). The third permutation
  // also needs (3, 13), so the second is the one that fits.
  EXPECT_EQ(PutPermutation(state, host), 2);
  CellMatrix expected = start;
  for (const auto& [a, b] : {std::pair{1, 12}, {2, 11}, {3, 14}, {4, 13}, {5, 15}})
    ASSERT_EQ(expected.ToggleEdge(a, b), EditResult::Done);
  EXPECT_TRUE(state.Matrix == expected);

  // Near the end of the matrix the block would reach past N.
  const CellMatrix before = state.Matrix;
  // With length 5 and N = 20, 16 is the last start that fits (16 + 4 = 20). A start at 17 would
  // reach 21, tried here for the rows and then for the columns.
  state.CursorRow = 17;
  state.CursorCol = 1;
  EXPECT_EQ(PutPermutation(state, host), 0);
  EXPECT_TRUE(state.Matrix == before);
  state.CursorRow = 1;
  state.CursorCol = 17;
  EXPECT_EQ(PutPermutation(state, host), 0);
  EXPECT_TRUE(state.Matrix == before);

  UseTable(state, PermutationTable());
  // A block at (6, 16) ends at (10, 20), inside the matrix, so the 0 comes from the empty table
  // and not from the border.
  state.CursorRow = 6;
  state.CursorCol = 16;
  EXPECT_EQ(PutPermutation(state, host), 0) << "without a loaded file";
  EXPECT_TRUE(state.Matrix == before);
  // Finding no fitting permutation is an ordinary result and raises no notice, unlike an edit that
  // the cell codes refuse.
  EXPECT_TRUE(host.notices.empty());
}

TEST(PermutationCommandsTest, EditsTheCellCodesRefuseAreReportedOnceTheCommandEnds) {
  // With the edge 1-16 and a hand-made code 254 at (11, 16), the edge 1-11
  // would raise (11, 16) past 255.
  GraphState state = StateWith(20, 10, {{1, 16}});
  // Both mirror cells are set by hand, since Set is given one position at a time; the symmetry is
  // rechecked after the pair is complete.
  state.Matrix.Set(11, 16, 254);
  state.Matrix.Set(16, 11, 254);
  state.Matrix.RecheckSymmetry();
  const CellMatrix start = state.Matrix;
  UseTable(state, TableOf({{1, 2, 3, 4, 5}}));
  state.CursorRow = 1;
  state.CursorCol = 11;
  RecordingHost put;
  EXPECT_EQ(PutPermutation(state, put), 0);
  // The permutation is placed whole or not at all: after the refused edge 1-11, none of its other
  // edges remains in the matrix.
  EXPECT_TRUE(state.Matrix == start);
  EXPECT_EQ(put.notices, (std::vector<std::string>{
                             "Put could not place 1 edge: a cell code would have left 0..255. The "
                             "first was at row 1, column 11."}));

  struct Command {
    const char* name;
    PermutationRun (*run)(GraphState&, Host&);
  };
  for (const Command command : {Command{"RS", RowSweep}, Command{"CSI", ColumnSweepInverse}}) {
    // Each command works on a copy, so the second one also starts from the hand-made code.
    GraphState swept = state;
    RecordingHost host;
    ASSERT_EQ(command.run(swept, host).end, PermutationEnd::Finished);
    ASSERT_EQ(host.notices.size(), 1u) << command.name;
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // number of refused edges differs from Put's case and is left open.
    EXPECT_EQ(host.notices[0].rfind(std::string(command.name) + " could not place", 0), 0u)
        << host.notices[0];
    CellMatrix plain = start;
    testing::PlainBlockSweep(plain, 10, swept.PermTable,
                             command.run == RowSweep ? PlainSweep::Row : PlainSweep::ColumnInverse);
    EXPECT_TRUE(swept.Matrix == plain) << command.name;
  }
}

TEST(PermutationCommandsTest, SolveLogsThePermutationOfEachBlockAndKeepsTheTable) {
  // The canonical form of L = 5: N = 37, block b on rows 5b + 8 .. 5b + 12.
  // Vertex 13 is a neighbour of 8 and of 18..22, so (8, 13) is taken and
  // (8, 18..22) are path cells: block (0, 2) takes nothing.
  GraphState state =
      StateWith(37, 20, {{8, 13}, {13, 18}, {13, 19}, {13, 20}, {13, 21}, {13, 22}});
  const PermutationTable table = TableOf({{1, 2, 3, 4, 5}, {1, 3, 2, 4, 5}, {2, 1, 3, 4, 5}});
  UseTable(state, table);
  // The model places blocks in this copy as it answers, so the loops below must visit them in the
  // command's order: a block placed earlier decides what fits later.
  CellMatrix plain = state.Matrix;
  GridHost host;
  const SolveResult result = SolveMatrixBlocks(state, host, 0, 1);
  ASSERT_EQ(result.run.end, PermutationEnd::Finished);

  std::vector<SolveEntry> expected;
  for (int i = 0; i <= 1; ++i) {
    for (int j = i + 1; j <= 5; ++j)
      expected.push_back({i, j, PlainFirstFitting(plain, 20, table, (i + 1) * 5 + 2, (j + 1) * 5 + 2)});
  }
  EXPECT_EQ(result.log, expected);
  // Block row 0 has the columns 1..5 and block row 1 the columns 2..5, which makes 5 + 4 = 9
  // entries, with one grid text and one yield for each.
  ASSERT_EQ(result.log.size(), 9u);
  EXPECT_EQ(result.log[0], (SolveEntry{0, 1, 3})) << "the third is the first to fit";
  EXPECT_EQ(result.log[1], (SolveEntry{0, 2, 0}));
  EXPECT_EQ(host.grid.at({0, 1}), "3");
  EXPECT_EQ(host.grid.at({0, 2}), "-");
  EXPECT_EQ(host.grid.size(), 9u);
  EXPECT_EQ(host.yields, 9);
  EXPECT_TRUE(state.Matrix == plain);
  EXPECT_EQ(state.PermTable, table) << "the loaded permutations are left as they were";
}

TEST(PermutationCommandsTest, SolveClampsTheBlockRowsAndReachesNothingPastN) {
  // N = 30 is no canonical size for L = 5: the blocks from row 28 on reach
  // past it and take nothing.
  GraphState state = StateWith(30, 20, {});
  UseTable(state, AllPermutations(5));
  CellMatrix plain = state.Matrix;
  GridHost host;
  // The range -3..99 is cut to 0..5. Block row i has 5 - i blocks to its right, so the log holds 5
  // + 4 + 3 + 2 + 1 + 0 = 15 entries.
  const SolveResult result = SolveMatrixBlocks(state, host, -3, 99);
  ASSERT_EQ(result.run.end, PermutationEnd::Finished);
  ASSERT_EQ(result.log.size(), 15u) << "block rows 0..5";
  int inside_placed = 0;
  for (const SolveEntry& entry : result.log) {
    const int offset = (entry.col + 1) * 5 + 2;
    EXPECT_EQ(entry.permutation,
              PlainFirstFitting(plain, 20, state.PermTable, (entry.row + 1) * 5 + 2, offset))
        << entry.row << "," << entry.col;
    // The column block lies to the right of the row block, so it is the first to leave the matrix.
    // Column block 3 has offset 22 and ends at 27; column block 4 has offset 27 and would end at
    // 32.
    if (offset + 5 > 30) {
      EXPECT_EQ(entry.permutation, 0) << entry.row << "," << entry.col;
    } else {
      inside_placed += entry.permutation > 0;
    }
  }
  // Guards against an empty success, in which the command and the model agree because neither
  // places anything.
  EXPECT_GT(inside_placed, 0);
  EXPECT_TRUE(state.Matrix == plain);

  GraphState empty_table = StateWith(37, 12, {});
  GridHost quiet;
  const SolveResult none = SolveMatrixBlocks(empty_table, quiet, 0, 5);
  EXPECT_TRUE(none.log.empty());
  EXPECT_TRUE(quiet.grid.empty()) << "without permutations no grid cell is written";
}

// One typed answer with the way it must end; a missing value stands for a cancelled box, which is
// distinct from an empty text.
struct AnswerCase {
  std::optional<std::string> answer;
  PermutationEnd end;
  int index;  // when accepted
};

TEST(PermutationCommandsTest, SolveAnswersAreWholeNumbersClampedToTheBlocks) {
  // Spaces around the number and a leading sign are accepted, while fractions, exponents and
  // trailing letters are refused. Numbers outside 0..5 move to the nearer end, even when they have
  // too many digits for an int.
  const AnswerCase cases[] = {
      {std::nullopt, PermutationEnd::Cancelled, 0},
      {"", PermutationEnd::Refused, 0},
      {"abc", PermutationEnd::Refused, 0},
      {"2.5", PermutationEnd::Refused, 0},
      {"1e1", PermutationEnd::Refused, 0},
      {"3x", PermutationEnd::Refused, 0},
      {"-", PermutationEnd::Refused, 0},
      {" 3 ", PermutationEnd::Finished, 3},
      {"+2", PermutationEnd::Finished, 2},
      {"-4", PermutationEnd::Finished, 0},
      {"9", PermutationEnd::Finished, 5},
      {"99999999999999999999999", PermutationEnd::Finished, 5},
  };
  for (const AnswerCase& c : cases) {
    // -1 is not a valid block index, so an accepted answer that failed to store its value would
    // show up.
    int index = -1;
    const PermutationRun run = ParseBlockIndex(c.answer, 5, index);
    EXPECT_EQ(run.end, c.end) << c.answer.value_or("(cancelled)");
    if (c.end == PermutationEnd::Finished) {
      EXPECT_EQ(index, c.index) << *c.answer;
    }
  }
}

TEST(PermutationCommandsTest, SolveEndsWithoutChangeWhenAnAnswerIsRefused) {
  class Answers : public GridHost {
   public:
    std::optional<std::string> InputBox(const std::string& prompt,
                                        const std::string& title) override {
      prompts.push_back(prompt + "|" + title);
      // The prompt is recorded first, so a size of 1 means the first box. That one always gets a
      // good answer, and the refusal comes from the second.
      return prompts.size() == 1 ? std::optional<std::string>("0") : second;
    }
    std::optional<std::string> second;
    std::vector<std::string> prompts;
  };
  for (const std::optional<std::string>& second : {std::optional<std::string>(),
                                                    std::optional<std::string>("x")}) {
    GraphState state = StateWith(37, 12, {});
    UseTable(state, AllPermutations(5));
    Answers host;
    host.second = second;
    const SolveResult result = SolveMatrix(state, host);
    // A cancelled box and an unreadable text end differently, so the shared check is just that the
    // run did not finish.
    EXPECT_NE(result.run.end, PermutationEnd::Finished);
    EXPECT_TRUE(result.log.empty());
    EXPECT_TRUE(host.grid.empty());
    EXPECT_TRUE(state.Matrix == CellMatrix(37));
    EXPECT_EQ(host.prompts,
              (std::vector<std::string>{"Enter FIRST row:|Choose row", "Enter LAST row:|Choose row"}));
  }
}

// Pairs a sweep order of the command with the same order in the plain model, plus the name shown
// on failure.
struct SweepCase {
  const char* name;
  BlockSweepOrder order;
  PlainSweep plain;
};

constexpr SweepCase kSweeps[] = {
    {"RS", BlockSweepOrder::Row, PlainSweep::Row},
    {"CS", BlockSweepOrder::Column, PlainSweep::Column},
    {"RSI", BlockSweepOrder::RowInverse, PlainSweep::RowInverse},
    {"CSI", BlockSweepOrder::ColumnInverse, PlainSweep::ColumnInverse},
};

TEST(PermutationCommandsTest, EachSweepVisitsTheUpperBlocksInItsOrder) {
  for (const SweepCase& sweep : kSweeps) {
    GraphState state;
    // Installation has a separate host, because the yields and progress values of the sweep are
    // counted exactly below.
    RecordingHost setup;
    ASSERT_TRUE(InstallMatrix(state, setup, RandomGraph(50, 40, 7), 14));
    UseTable(state, AllPermutations(5));
    CellMatrix plain = state.Matrix;
    RecordingHost host;
    ASSERT_EQ(BlockSweep(state, host, sweep.order).end, PermutationEnd::Finished) << sweep.name;
    // 50 vertices make 10 bands of 5. The blocks on and above the diagonal number 10 + 9 + ... + 1
    // = 55, one yield each, and progress moves once per band before it returns to 0.
    EXPECT_EQ(host.yields, 55) << sweep.name;
    EXPECT_EQ(host.progress_maximum, 10) << sweep.name;
    EXPECT_EQ(host.progress_values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}))
        << sweep.name;
    testing::PlainBlockSweep(plain, 14, state.PermTable, sweep.plain);
    EXPECT_TRUE(state.Matrix == plain) << sweep.name;
  }
}

TEST(PermutationCommandsTest, SweepsMatchTheBlockByBlockResultOnAnySizeAndLength) {
  struct Size {
    int n;
    int length;
  };
  // 48 divides evenly by 3, while the other sizes leave 3, 1 and 5 vertices over, so whole blocks
  // and incomplete borders are both covered.
  for (const Size size : {Size{53, 5}, Size{48, 3}, Size{61, 4}, Size{40, 7}}) {
    for (const SweepCase& sweep : kSweeps) {
      GraphState state;
      RecordingHost host;
      ASSERT_TRUE(InstallMatrix(state, host, RandomGraph(size.n, size.n, 11), 16));
      PermutationTable table = AllPermutations(size.length);
      if (table.Count() > 60) {
        PermutationTable few(60, size.length);
        for (int p = 1; p <= 60; ++p) {
          // Picks 60 spread-out permutations. 37 shares no factor with 120 or 5040, so no row
          // repeats; the remainder plus 1 stays within 1..Count. For 120 rows, p = 4 gives 148 %
          // 120 + 1 = 29.
          for (int i = 1; i <= size.length; ++i) few.Set(p, i, table(p * 37 % table.Count() + 1, i));
        }
        table = few;
      }
      UseTable(state, table);
      CellMatrix plain = state.Matrix;
      ASSERT_EQ(BlockSweep(state, host, sweep.order).end, PermutationEnd::Finished);
      testing::PlainBlockSweep(plain, 16, table, sweep.plain);
      EXPECT_TRUE(state.Matrix == plain) << sweep.name << " N " << size.n << " L " << size.length;
    }
  }
}

TEST(PermutationCommandsTest, SuperBlockSweepMatchesTheBlockByBlockResult) {
  for (const int n : {150, 173, 226}) {
    GraphState state;
    RecordingHost host;
    ASSERT_TRUE(InstallMatrix(state, host, RandomGraph(n, n / 2, 5), 30));
    UseTable(state, AllPermutations(5));
    CellMatrix plain = state.Matrix;
    ASSERT_EQ(SuperBlockSweep(state, host).end, PermutationEnd::Finished);
    testing::PlainSuperBlockSweep(plain, 30, state.PermTable);
    EXPECT_TRUE(state.Matrix == plain) << n;
    // The number of super-block distances: 150 gives 2, 173 gives 2.46 and so 2, 226 gives 3.52
    // and so 4. In the last case the farthest super-block starts at column 201 and extends past N.
    const int distances = testing::RoundedHalfEven(n / 50.0 - 1);
    EXPECT_EQ(host.progress_maximum, distances) << n;
    EXPECT_EQ(host.progress_values.back(), 0);
  }
}

TEST(PermutationCommandsTest, SuperBlockSweepGivesEachSubBlockColumnOnePermutationAtMost) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 3250, 114));
  // A few permutations keep the run short; a sub-block column that took
  // one and were tried again would take another.
  const PermutationTable all = AllPermutations(5);
  PermutationTable few(4, 5);
  for (int p = 1; p <= 4; ++p) {
    // Takes the rows 29, 58, 87 and 116 of the 120.
    for (int i = 1; i <= 5; ++i) few.Set(p, i, all(p * 29, i));
  }
  UseTable(state, few);
  ASSERT_EQ(SuperBlockSweep(state, host).end, PermutationEnd::Finished);
  EXPECT_EQ(host.progress_maximum, 64);
  // At distance d there are 65 - d super-blocks, 2080 in total. Each is 50 x 50 and holds 10 x 10
  // sub-blocks of 5 x 5.
  EXPECT_EQ(host.yields, 64 * 65 / 2 * 100) << "super-blocks up to distance 64, 100 sub-blocks each";

  int placed = 0;
  for (int d = 1; d <= 64; ++d) {
    for (int s = 1; s <= 65 - d; ++s) {
      for (int column = 0; column < 10; ++column) {
        // For s = 1 and d = 1 the sub-block columns start at 51, 56, ... 96. The loops below count
        // the edges, cells with code 1, over all 50 rows of the super-block.
        const int first_col = 50 * (s + d - 1) + 5 * column + 1;
        int edges = 0;
        for (int row = 50 * (s - 1) + 1; row <= 50 * s; ++row) {
          for (int col = first_col; col < first_col + 5; ++col) edges += state.Matrix(row, col) == 1;
        }
        // One permutation of length 5 contributes exactly 5 edges, so 10 would mean that a column
        // was tried again after it had taken one.
        ASSERT_TRUE(edges == 0 || edges == 5) << "super-block " << s << "," << s + d << " column "
                                              << column << ": " << edges << " edges";
        placed += edges / 5;
      }
    }
  }
  // The check above also accepts columns without edges, so this makes sure that the sweep really
  // placed permutations.
  EXPECT_GT(placed, 1000);
}

TEST(PermutationCommandsTest, WithoutAFileTheSweepsRunTheirLoopsAndChangeNothing) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InstallMatrix(state, host, RandomGraph(50, 30, 3), 14));
  const CellMatrix start = state.Matrix;
  for (const SweepCase& sweep : kSweeps) {
    RecordingHost run;
    ASSERT_EQ(BlockSweep(state, run, sweep.order).end, PermutationEnd::Finished);
    // The same 55 yields and 11 progress values as with a table of length 5: the loops run in full
    // although no table is installed.
    EXPECT_EQ(run.yields, 55) << sweep.name;
    EXPECT_EQ(run.progress_values.size(), 11u) << sweep.name;
  }
  EXPECT_TRUE(state.Matrix == start);
}

TEST(PermutationCommandsTest, SuperBlockSweepOnFiftyVerticesOrFewerDoesNothing) {
  // n / 50 - 1 rounds to -1, 0 and 0. For 75 the value is 0.5, which rounds half to even, so there
  // is still no distance to sweep.
  for (const int n : {2, 50, 75}) {
    GraphState state;
    RecordingHost host;
    ASSERT_TRUE(InitMatrix(state, host, n, 4));
    UseTable(state, AllPermutations(5));
    ASSERT_EQ(SuperBlockSweep(state, host).end, PermutationEnd::Finished);
    EXPECT_EQ(host.yields, 0) << n;
    EXPECT_EQ(host.progress_maximum, 1) << n << ": no maximum below 1";
    EXPECT_EQ(host.progress_values, (std::vector<int>{0})) << n;
    EXPECT_TRUE(state.Matrix == CellMatrix(n)) << n;
  }
}

TEST(PermutationCommandsTest, OneLongProcedureAtATimeAndAStopWhenTheProgramCloses) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 50, 14));
  UseTable(state, AllPermutations(5));
  {
    // The guard marks the state as busy until the end of this block, so the calls inside are
    // refused and the sweep after it can start.
    LongProcedureGuard running(state, "AutoComplete");
    EXPECT_EQ(RowSweep(state, host).end, PermutationEnd::Refused);
    EXPECT_EQ(SuperBlockSweep(state, host).end, PermutationEnd::Refused);
    EXPECT_EQ(SolveMatrixBlocks(state, host, 0, 5).run.end, PermutationEnd::Refused);
    class Asked : public RecordingHost {
     public:
      std::optional<std::string> InputBox(const std::string&, const std::string&) override {
        ++boxes;
        // A valid answer, so a solve that did ask would get past its boxes and be noticed.
        return "0";
      }
      int boxes = 0;
    } asked;
    EXPECT_EQ(SolveMatrix(state, asked).run.end, PermutationEnd::Refused);
    EXPECT_EQ(asked.boxes, 0) << "refused before asking";
    EXPECT_TRUE(state.Matrix == CellMatrix(50));
  }
  RecordingHost closing;
  closing.closing = true;
  EXPECT_EQ(ColumnSweep(state, closing).end, PermutationEnd::Stopped);
  EXPECT_EQ(closing.yields, 1) << "stops at the first yield";
  // The stop comes before the first band is reported, yet the progress is still set back to 0 and
  // the state is released.
  EXPECT_EQ(closing.progress_values, (std::vector<int>{0}));
  EXPECT_FALSE(state.Busy());
}

}  // namespace
}  // namespace kelvora
