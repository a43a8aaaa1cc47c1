/*
 * Checks SmartFill, which fills one selected square block, and FillAll2, which fills a run of such
 * blocks across the matrix. The broad tests set up a GraphState, copy it into a PlainWorkbench,
 * run the fill under test on the first and the plain fill on the second, and demand equal matrices
 * and equal call logs. Interference hooks the same mid-run edits into both through their yield
 * callbacks. The order of the setup matters: selection and view first, then PlainFrom, then the
 * host and Install, then the two runs. The other tests pin small worked blocks, refusals, notices
 * and stops during a yield.
 */
#include "toolbox/smart_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/toolbox/block_fill_host.h"
#include "tests/toolbox/block_graphs.h"
#include "tests/toolbox/plain_block_fills.h"
#include "tests/core/recording_host.h"
#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::BlockFillHost;
using testing::CallLog;
using testing::CanonicalSkeleton;
using testing::PlainWorkbench;
using testing::RandomAnyMatrix;
using testing::RandomExactMatrix;
using testing::WithRandomVacancies;

// The install check is an EXPECT because a fatal ASSERT can only be used in a function that
// returns void. A failed install is therefore reported, but the test goes on with the state as it
// is.
GraphState WithMatrix(const CellMatrix& matrix, int d) {
  GraphState state;
  Host host;
  EXPECT_TRUE(InstallMatrix(state, host, matrix, d));
  return state;
}

// Writes the fields directly with no range check, so a test can set up selections that must be
// refused, such as 0 by 0 or -2 by -2, and blocks that reach past N.
void Select(GraphState& state, int row, int col, int rows, int cols) {
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = static_cast<std::int16_t>(rows);
  state.SelCols = static_cast<std::int16_t>(cols);
}

// Takes a snapshot: later changes to the state don't reach the plain side. Call it after the
// selection, the scroll position and the visible size are set, or the two logs will differ.
PlainWorkbench PlainFrom(const GraphState& state) {
  PlainWorkbench plain(state.Matrix, state.DoubleDegree);
  plain.cursor_row = state.CursorRow;
  plain.cursor_col = state.CursorCol;
  plain.sel_rows = state.SelRows;
  plain.sel_cols = state.SelCols;
  plain.top_row = state.TopRow;
  plain.left_col = state.LeftCol;
  plain.visible_rows = state.VisibleRows;
  plain.visible_cols = state.VisibleCols;
  return plain;
}

// Edits made in the middle of a run, the same in both: every `period`
// yields, the first vacancy or edge of a row of the current selection,
// from a column that moves on with each edit, is toggled.
struct Interference {
  // Install returns early on 0, which also keeps the callbacks from computing a remainder by zero.
  int period = 0;  // 0: none
  // Counted down from the cursor row at the moment of the edit, so in a sweep the edits follow the
  // block being filled. Cell caps the row at N for blocks that reach past the matrix.
  int row_offset = 0;

  // Depends on nothing but its arguments, so equal matrices at the same yield give the same cell.
  // If the two sides have drifted apart, the edits may differ as well, and the comparison at the
  // end still shows it.
  std::pair<int, int> Cell(const CellMatrix& matrix, int d, int cursor_row, int yields) const {
    const int n = matrix.size();
    const int row = std::min(n, cursor_row + row_offset);
    // Tries each column once, wrapping at N. With N = 10 and 5 yields the start is 35 % 10 + 1 =
    // 6, so the order is 6 to 10, then 1 to 5.
    for (int k = 0; k < n; ++k) {
      const int col = (yields * 7 + k) % n + 1;
      // The diagonal is ruled out for edges because RandomAnyMatrix can put code 1 there, and a
      // vertex has no edge to itself.
      if (matrix.IsVacancy(row, col, d) || (row != col && matrix(row, col) == 1)) {
        return {row, col};
      }
    }
    // With no vacancy or edge in the row, both sides are handed the same diagonal cell.
    return {row, row};
  }
  // The callbacks keep `this` and references to the state and the plain workbench, so all three
  // must outlive the runs. Each callback reads and edits its own side's matrix, never the other's.
  void Install(GraphState& state, BlockFillHost& host, PlainWorkbench& plain) const {
    if (period == 0) return;
    host.on_yield = [this, &state](int yields) {
      if (yields % period != 0) return;
      const auto [a, b] = Cell(state.Matrix, state.DoubleDegree, state.CursorRow, yields);
      (void)state.Matrix.ToggleEdge(a, b);
    };
    plain.on_yield = [this, &plain](int yields) {
      if (yields % period != 0) return;
      const auto [a, b] = Cell(plain.Matrix(), plain.d, plain.cursor_row, yields);
      plain.Toggle(a, b);
    };
  }
};

// The blocked map the plain fill left, in the layout of GaussMatrix.
std::vector<double> PlainBlockedMap(PlainWorkbench& plain) {
  // Column by column, rows running fastest. A 2 by 2 block at row 7, column 9 gives (7,9), (8,9),
  // (7,10), (8,10).
  std::vector<double> map;
  for (int c = 0; c < plain.sel_cols; ++c) {
    for (int r = 0; r < plain.sel_rows; ++r) {
      map.push_back(plain.blocked[{plain.cursor_row + r, plain.cursor_col + c}]);
    }
  }
  return map;
}

struct StartingMatrix {
  const char* name;
  CellMatrix matrix;
  int d;
};

// Matrices of every kind a block fill meets: empty, the canonical skeleton
// bare and partly filled, random edge sets, rows at their degree, any codes
// symmetric or not.
std::vector<StartingMatrix> StartingMatrices(unsigned seed) {
  // The random cases use seeds from `seed` to `seed` + 4, so callers that want fresh matrices must
  // step by at least 5.
  std::vector<StartingMatrix> cases;
  cases.push_back({"empty", CellMatrix(37), 12});
  cases.push_back({"skeleton", CanonicalSkeleton(37, 12), 12});
  cases.push_back(
      {"skeleton and more", WithRandomVacancies(CanonicalSkeleton(37, 12), 12, 60, seed), 12});
  cases.push_back({"random exact", RandomExactMatrix(40, 90, seed + 1), 12});
  cases.push_back({"saturating", RandomExactMatrix(40, 70, seed + 2), 4});
  cases.push_back({"any codes", RandomAnyMatrix(30, seed + 3, true), 6});
  cases.push_back({"unsymmetric", RandomAnyMatrix(30, seed + 4, false), 6});
  return cases;
}

TEST(SmartFillTest, EqualsThePlainFillOnRandomMatricesAndSelections) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    // Steps of 10 keep the batches apart: seed 1 uses 10 to 14, seed 2 uses 20 to 24.
    for (StartingMatrix& start : StartingMatrices(seed * 10)) {
      const int n = start.matrix.size();
      const int size = std::uniform_int_distribution<int>(1, 9)(random);
      // The block may reach past N.
      const int row = std::uniform_int_distribution<int>(1, n)(random);
      const int col = std::uniform_int_distribution<int>(1, n)(random);
      Interference interference;
      // Seeds 1, 4, 7 and 10 run undisturbed, the other eight with edits. The offset is below
      // `size`, so an edit lands in a row of the block unless Cell has to cap it at N.
      if (seed % 3 != 1) {
        interference = {std::uniform_int_distribution<int>(5, 40)(random),
                        std::uniform_int_distribution<int>(0, size - 1)(random)};
      }

      GraphState state = WithMatrix(start.matrix, start.d);
      Select(state, row, col, size, size);
      state.TopRow = 3;
      state.LeftCol = 5;
      PlainWorkbench plain = PlainFrom(state);
      BlockFillHost host(state);
      interference.Install(state, host, plain);

      const RunResult result = SmartFill(state, host);
      plain.SmartFill();
      const std::string where = std::string(start.name) + " seed " + std::to_string(seed) +
                                " at " + std::to_string(row) + "," + std::to_string(col) +
                                " size " + std::to_string(size) + " interference " +
                                std::to_string(interference.period);
      // The fatal checks come first, since comparing the blocked maps says little once the
      // matrices or the logs differ.
      ASSERT_EQ(result.end, RunEnd::Finished) << where;
      ASSERT_EQ(state.Matrix, plain.Matrix()) << where;
      ASSERT_EQ(host.log, plain.log) << where;
      EXPECT_EQ(state.GaussMatrix.Values, PlainBlockedMap(plain)) << where;
      // The fill must leave the user's selection where it was and give up its hold on the state.
      EXPECT_EQ(state.CursorRow, row);
      EXPECT_EQ(state.SelRows, size);
      EXPECT_FALSE(state.Busy());
    }
  }
}

// Small dense matrices and blocks whose rows and columns overlap or are
// joined by edges: every placement changes rows that other cells of the
// block read.
TEST(SmartFillTest, EqualsThePlainFillOnDenseOverlappingBlocks) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    const int n = std::uniform_int_distribution<int>(10, 24)(random);
    const int d = std::uniform_int_distribution<int>(4, 12)(random);
    // Kind 3 takes arbitrary codes, symmetric for seeds such as 3 and 11, unsymmetric for 7 and
    // 15. The other three kinds have exact counts.
    const int kind = static_cast<int>(seed % 4);
    const CellMatrix matrix =
        kind == 3 ? RandomAnyMatrix(n, seed, seed % 8 == 3)
                  : RandomExactMatrix(n, std::uniform_int_distribution<int>(n / 2, 2 * n)(random),
                                      seed);
    const int size = std::uniform_int_distribution<int>(2, std::min(10, n))(random);
    const int row = std::uniform_int_distribution<int>(1, n - 1)(random);
    // Starts the columns from 3 left of the first row to 2 past the end of the row range, which is
    // what makes rows and columns overlap. Row 2 with an offset of -3 gives -1, raised to 1.
    const int col =
        std::clamp(row + std::uniform_int_distribution<int>(-3, size + 2)(random), 1, n);
    GraphState state = WithMatrix(matrix, d);
    Select(state, row, col, size, size);
    PlainWorkbench plain = PlainFrom(state);
    BlockFillHost host(state);
    Interference interference;
    // Only even seeds are disturbed. Kind 3 falls on odd seeds, so the arbitrary codes run without
    // edits here.
    if (seed % 2 == 0) {
      interference = {std::uniform_int_distribution<int>(3, 30)(random),
                      std::uniform_int_distribution<int>(0, size - 1)(random)};
    }
    interference.Install(state, host, plain);
    ASSERT_EQ(SmartFill(state, host).end, RunEnd::Finished);
    plain.SmartFill();
    const std::string where = "seed " + std::to_string(seed);
    ASSERT_EQ(state.Matrix, plain.Matrix()) << where;
    ASSERT_EQ(host.log, plain.log) << where;
  }
}

TEST(SmartFillTest, KnownBlocks) {
  // Each case: N, D, the edges before, the selection (row, col, size), the
  // edges after, the circles drawn (view positions, origin 0, 0).
  struct Case {
    const char* name;
    int n;
    int d;
    std::vector<std::pair<int, int>> before;
    int row, col, size;
    std::vector<std::pair<int, int>> after;
    std::vector<std::string> circles;
  };
  const Case cases[] = {
      // Each pick is its own mirror: placed, then taken away again.
      {"own mirrors", 10, 6, {}, 7, 9, 2, {}, {"7,9", "7,9", "8,10", "8,10"}},
      // (1, 5) is a path cell: row 1 takes column 6, and the mirror (2, 5)
      // comes with it.
      {"mirror placed", 10, 6, {{1, 3}, {3, 5}}, 1, 5, 2, {{1, 3}, {3, 5}, {1, 6}, {2, 5}},
       {"1,6", "2,5"}},
      // The mirror of the pick already holds an edge: it loses it.
      {"mirror removed", 10, 6, {{2, 5}}, 1, 5, 2, {{1, 6}}, {"1,6", "2,5"}},
      // On the matrix diagonal the mirror of a cell is the same edge, and
      // the diagonal cells are blocked: nothing stays.
      {"on the diagonal", 10, 6, {}, 3, 3, 3, {}, {"3,4", "4,3"}},
  };
  for (const Case& test : cases) {
    // Both matrices are built with ToggleEdge, so the later comparison covers the path counts as
    // well as the edges. The ASSERT stops the test if the table lists an edge that can't be made.
    CellMatrix before(test.n);
    for (auto [a, b] : test.before) ASSERT_EQ(before.ToggleEdge(a, b), EditResult::Done);
    CellMatrix after(test.n);
    for (auto [a, b] : test.after) ASSERT_EQ(after.ToggleEdge(a, b), EditResult::Done);
    GraphState state = WithMatrix(before, test.d);
    Select(state, test.row, test.col, test.size, test.size);
    BlockFillHost host(state);
    ASSERT_EQ(SmartFill(state, host).end, RunEnd::Finished) << test.name;
    EXPECT_EQ(state.Matrix, after) << test.name;
    std::vector<std::string> circles;
    // Keeps the position after the 7 characters of "circle ". Removing an edge draws a circle too,
    // so a cell that is placed and taken away appears twice.
    for (const std::string& call : host.log) {
      if (call.rfind("circle ", 0) == 0) circles.push_back(call.substr(7));
    }
    EXPECT_EQ(circles, test.circles) << test.name;
    EXPECT_EQ(host.log.back(), "redraw 0,0 cursor " + std::to_string(test.row) + "," +
                                   std::to_string(test.col) + " selection " +
                                   std::to_string(test.size) + "," + std::to_string(test.size))
        << test.name;
    // The number is the last column of the block: 9 + 2 - 1 = 10 in the first case.
    EXPECT_EQ(host.caption, "Toolbox (" + std::to_string(test.col + test.size - 1) + ")")
        << test.name;
  }
}

TEST(SmartFillTest, AnEditThatCannotBeMadeIsReportedOnceTheFillEnds) {
  // Stale counts: the edge 2-5 and the edge 2-7 without the path 5-7 they
  // make. Row 1 takes column 6; removing the mirror edge (2, 5) would take
  // the cell (5, 7) below 0.
  CellMatrix matrix(10);
  for (auto [a, b] : {std::pair{2, 5}, {2, 7}}) {
    // Written in both directions to keep the matrix symmetric. Using ToggleEdge here would also
    // count the path 5-7, and the removal would then go through.
    matrix.Set(a, b, 1);
    matrix.Set(b, a, 1);
  }
  GraphState state = WithMatrix(matrix, 6);
  Select(state, 1, 5, 2, 2);
  testing::RecordingHost host;
  // A refused edit doesn't end the run: it still finishes, and the notice comes with the count and
  // the first cell.
  ASSERT_EQ(SmartFill(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix(1, 6), 1);
  EXPECT_EQ(state.Matrix(2, 5), 1) << "the refused removal left the edge";
  EXPECT_EQ(host.notices, (std::vector<std::string>{
                              "Smart Fill could not place 1 edge: a cell code would have left "
                              "0..255. The first was at row 2, column 5."}));
}

TEST(SmartFillTest, AFullyBlockedSelectionPlacesNothing) {
  // Any two vertices of the Petersen graph are joined by an edge or by a path of two, so no cell
  // is vacant although D = 6 leaves room in the rows.
  GraphState state = WithMatrix(testing::PetersenGraph(), 6);
  Select(state, 1, 1, 4, 4);
  BlockFillHost host(state);
  ASSERT_EQ(SmartFill(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix, testing::PetersenGraph());
  // 64 yields are expected even though nothing can be placed, so a shortcut that skips a blocked
  // selection would break this.
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "yield"), 4 * 16);
  EXPECT_EQ(std::count_if(host.log.begin(), host.log.end(),
                          [](const std::string& call) { return call.rfind("circle", 0) == 0; }),
            0);
  EXPECT_EQ(host.caption, "Toolbox (4)");
  EXPECT_EQ(state.GaussMatrix.Values, std::vector<double>(16, 1.0));
}

TEST(SmartFillTest, RefusesSelectionsThatAreNotSquareBlocks) {
  // The pairs 0, 0 and -2, -2 have equal sides, so they are caught only by the demand for at least
  // one cell.
  const struct {
    int rows;
    int cols;
  } selections[] = {{2, 3}, {3, 2}, {0, 0}, {-2, -2}, {-1, 1}};
  for (const auto& selection : selections) {
    GraphState state = WithMatrix(RandomExactMatrix(20, 30, 5), 8);
    Select(state, 4, 9, selection.rows, selection.cols);
    // A marker: if Rows is still 3 afterwards, the refusal came before the blocked map was
    // resized.
    state.GaussMatrix.Resize(3, 3);
    BlockFillHost host(state);
    const RunResult result = SmartFill(state, host);
    EXPECT_EQ(result.end, RunEnd::Refused);
    EXPECT_EQ(result.refusal,
              "The selection must be square, of at least one cell, for Smart Fill; the matrix is "
              "unchanged.");
    EXPECT_EQ(state.Matrix, RandomExactMatrix(20, 30, 5));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(state.GaussMatrix.Rows, 3);
    EXPECT_FALSE(state.Busy());
  }
}

TEST(SmartFillTest, WaitsForAnotherProcedure) {
  GraphState state = WithMatrix(CellMatrix(10), 6);
  Select(state, 7, 9, 2, 2);
  // Must be a named object, so that it holds the state until the test ends. Its name is the one
  // the refusal quotes.
  LongProcedureGuard other(state, "AutoComplete");
  BlockFillHost host(state);
  const RunResult smart = SmartFill(state, host);
  EXPECT_EQ(smart.end, RunEnd::Refused);
  EXPECT_EQ(smart.refusal, "Please wait: AutoComplete is still running.");
  EXPECT_EQ(FillAll2(state, host).end, RunEnd::Refused);
  EXPECT_TRUE(host.log.empty());
}

TEST(SmartFillTest, ClosingDuringAYieldStopsWithWholeEdits) {
  for (int stop_at : {1, 17, 40}) {
    GraphState state = WithMatrix(CanonicalSkeleton(26, 10), 10);
    Select(state, 11, 15, 4, 4);
    BlockFillHost host(state);
    // True at exactly one yield and false again at the next, so the fill has to act on that single
    // answer. The yield count then shows that it asked no further.
    host.on_yield = [&](int yields) { host.closing = yields == stop_at; };
    EXPECT_EQ(SmartFill(state, host).end, RunEnd::Stopped);
    EXPECT_EQ(host.yields, stop_at);
    EXPECT_NE(host.log.back().rfind("redraw", 0), 0u) << "no redraw after a stop";
    EXPECT_FALSE(state.Busy());
    // Whatever was placed was placed whole: the counts match the edges.
    CellMatrix rebuilt = state.Matrix;
    // Recounts the paths from the edges on a copy. A stop halfway through an edit would leave
    // counts that differ from the recount.
    ASSERT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
    EXPECT_EQ(rebuilt, state.Matrix);
  }
}

// The blocks Fill All 2 fills, in order, read from the call log: the
// cursor of each redraw that the selection follows.
std::vector<std::pair<int, int>> FilledBlocks(const CallLog& log) {
  std::vector<std::pair<int, int>> blocks;
  // Written as i + 2 < size because the size is unsigned: subtracting from it would wrap on an
  // empty log.
  for (std::size_t i = 0; i + 2 < log.size(); ++i) {
    if (log[i].rfind("redraw", 0) != 0 || log[i + 2] != "selection") continue;
    // Skips the 7 characters of "cursor ", and the comma is searched from there so that the one in
    // the scroll position is passed over. "redraw 13,19 cursor 15,21 selection 6,6" gives 15, 21.
    // The redraw entry must contain "cursor ".
    const std::size_t at = log[i].find("cursor ") + 7;
    const int row = std::stoi(log[i].substr(at));
    const int col = std::stoi(log[i].substr(log[i].find(',', at) + 1));
    blocks.emplace_back(row, col);
  }
  return blocks;
}

TEST(FillAll2Test, VisitsTheBlocksBetweenTheVertexBlocksInOrder) {
  GraphState state = WithMatrix(CellMatrix(10), 6);
  BlockFillHost host(state);
  ASSERT_EQ(FillAll2(state, host).end, RunEnd::Finished);
  EXPECT_EQ(FilledBlocks(host.log), (std::vector<std::pair<int, int>>{{7, 9}}));
  // Still empty, for the reason shown by the "own mirrors" case of KnownBlocks: each pick in this
  // block is taken away again.
  EXPECT_EQ(state.Matrix, CellMatrix(10));

  state = WithMatrix(CanonicalSkeleton(50, 14), 14);
  // With N = 50 the view can scroll no further than row 50 - 20 = 30 and column 50 - 30 = 20, the
  // position expected below for the block at 39, 45.
  state.VisibleRows = 20;
  state.VisibleCols = 30;
  BlockFillHost host50(state);
  ASSERT_EQ(FillAll2(state, host50).end, RunEnd::Finished);
  // Six vertex blocks of 6 start at 15, 21, 27, 33, 39 and 45, which makes 15 pairs. The column
  // block moves right, and for each one the row block climbs from the one next to the diagonal up
  // to 15.
  const std::vector<std::pair<int, int>> order = {
      {15, 21}, {21, 27}, {15, 27}, {27, 33}, {21, 33}, {15, 33}, {33, 39}, {27, 39},
      {21, 39}, {15, 39}, {39, 45}, {33, 45}, {27, 45}, {21, 45}, {15, 45}};
  EXPECT_EQ(FilledBlocks(host50.log), order);
  // The first block shows from its second visible row and column; the last
  // columns cannot scroll that far.
  EXPECT_EQ(host50.log[0], "redraw 13,19 cursor 15,21 selection 6,6");
  // Before the block and when its fill ends.
  EXPECT_EQ(std::count(host50.log.begin(), host50.log.end(),
                       "redraw 30,20 cursor 39,45 selection 6,6"),
            2);
  // The cursor and the selection stay on the last block filled.
  EXPECT_EQ(state.CursorRow, 15);
  EXPECT_EQ(state.CursorCol, 45);
  EXPECT_EQ(state.SelRows, 6);
  EXPECT_EQ(state.SelCols, 6);
  EXPECT_FALSE(state.Busy());
}

TEST(FillAll2Test, EqualsThePlainSweep) {
  struct Case {
    const char* name;
    CellMatrix matrix;
    int d;
    int visible_rows;
    int visible_cols;
  };
  std::vector<Case> cases;
  // The skeletons have N = k^2 + 1 and D = 2k: 17 and 8 for k = 4, up to 65 and 16 for k = 8.
  cases.push_back({"skeleton 17", CanonicalSkeleton(17, 8), 8, 0, 0});
  cases.push_back({"skeleton 26", CanonicalSkeleton(26, 10), 10, 9, 12});
  cases.push_back({"skeleton 50", CanonicalSkeleton(50, 14), 14, 20, 30});
  cases.push_back({"skeleton 65", CanonicalSkeleton(65, 16), 16, 65, 40});
  cases.push_back(
      {"skeleton and more 50", WithRandomVacancies(CanonicalSkeleton(50, 14), 14, 80, 3), 14, 0,
       0});
  // Sizes other than k^2 + 1 and odd D: the last blocks reach past N.
  cases.push_back({"empty 14", CellMatrix(14), 7, 5, 5});
  cases.push_back({"random 20", RandomExactMatrix(20, 25, 4), 9, 0, 0});
  cases.push_back({"random 30", RandomExactMatrix(30, 50, 5), 11, 10, 10});
  cases.push_back({"random 45", RandomExactMatrix(45, 120, 6), 13, 0, 0});
  cases.push_back({"any codes 37", RandomAnyMatrix(37, 7, true), 12, 0, 0});
  cases.push_back({"unsymmetric 26", RandomAnyMatrix(26, 8, false), 10, 0, 0});
  for (Case& test : cases) {
    for (int period : {0, 29, 500}) {
      GraphState state = WithMatrix(test.matrix, test.d);
      state.VisibleRows = test.visible_rows;
      state.VisibleCols = test.visible_cols;
      PlainWorkbench plain = PlainFrom(state);
      BlockFillHost host(state);
      // The offsets come out as 0, 1 and 0, since 29 % 4 = 1 and 500 % 4 = 0.
      const Interference interference{period, period % 4};
      interference.Install(state, host, plain);
      ASSERT_EQ(FillAll2(state, host).end, RunEnd::Finished) << test.name;
      plain.FillAll2();
      const std::string where = std::string(test.name) + " interference " +
                                std::to_string(period);
      ASSERT_EQ(state.Matrix, plain.Matrix()) << where;
      ASSERT_EQ(host.log, plain.log) << where;
      EXPECT_EQ(state.CursorRow, plain.last_block_row) << where;
      EXPECT_EQ(state.CursorCol, plain.last_block_col) << where;
      // Read after the run, because the sweep sets its own block size and the one PlainFrom copied
      // no longer counts.
      const int m = plain.sel_rows;
      EXPECT_EQ(state.SelRows, m);
      EXPECT_EQ(state.SelCols, m);
      EXPECT_LE(state.CursorCol, state.GraphSize) << "the cursor stays inside";
    }
  }
}

TEST(FillAll2Test, SizesWithoutABlockChangeNothing) {
  for (auto [n, d] : {std::pair{2, 2}, {4, 3}, {5, 4}}) {
    GraphState state = WithMatrix(CellMatrix(n), d);
    // A valid selection that the refused sweep must leave alone: the cursor column and the size
    // are checked below.
    Select(state, 1, 2, 1, 1);
    BlockFillHost host(state);
    const RunResult result = FillAll2(state, host);
    EXPECT_EQ(result.end, RunEnd::Refused) << n;
    EXPECT_EQ(result.refusal, "There is no block between the vertex blocks to fill at this size.");
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(state.CursorCol, 2);
    EXPECT_EQ(state.SelRows, 1);
  }
}

TEST(FillAll2Test, ClosingDuringTheSweepStopsAtOnce) {
  GraphState state = WithMatrix(CanonicalSkeleton(50, 14), 14);
  BlockFillHost host(state);
  host.on_yield = [&](int yields) { host.closing = yields == 1000; };
  EXPECT_EQ(FillAll2(state, host).end, RunEnd::Stopped);
  EXPECT_EQ(host.yields, 1000);
  EXPECT_FALSE(state.Busy());
  // A stop in mid-sweep leaves the cursor on some block, and it must still be a cell of the
  // matrix.
  EXPECT_TRUE(state.Matrix.Contains(state.CursorRow) && state.Matrix.Contains(state.CursorCol));
}

}  // namespace
}  // namespace kelvora
