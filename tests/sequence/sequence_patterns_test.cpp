/*
 * Checks which cells each sequence pattern yields, in which order, and when a list is refused. The
 * tests reach the patterns in two ways: generating fills the queue of a graph state, while listing
 * hands the items to a callback and leaves the state alone. The helpers turn both into plain
 * vectors of cells, so one expected list can serve for the two. Small sizes are compared cell by
 * cell, large ones by counts and by properties that the cells must have.
 */
#include "sequence/sequence_patterns.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tests/sequence/sequence_host.h"

namespace kelvora {
namespace {

using testing::EmptyState;
using Cells = std::vector<std::pair<int, int>>;

// Keeps the order of the queue, since the order of sending is part of what the tests compare.
Cells QueuedCells(const SequenceQueue& queue) {
  Cells cells;
  for (std::size_t i = 0; i < queue.size(); ++i) cells.emplace_back(queue[i].Row, queue[i].Col);
  return cells;
}

// What GenerateSequence queues for a pattern that sends nothing.
Cells Generated(GraphState& state, int pattern) {
  Host host;
  const SequenceRun run = GenerateSequence(state, host, pattern);
  EXPECT_EQ(run.end, SequenceEnd::Done) << run.message;
  return QueuedCells(state.Queue);
}

// Takes the state as const, so it also suits pattern 3, which sends its cells instead of leaving
// them queued when it is generated.
Cells Listed(const GraphState& state, int pattern) {
  Cells cells;
  EXPECT_TRUE(ListSequence(state, pattern, [&](const SequenceItem& item) {
    cells.emplace_back(item.Row, item.Col);
  }));
  return cells;
}

TEST(SequenceItemTextTest, RowAndColumnHaveAtLeastFourDigits) {
  struct Case {
    int row, col;
    const char* text;
  };
  // Four digits are a minimum and not a limit: 10000 keeps its fifth.
  const Case cases[] = {
      {12, 345, "R: 0012 - C: 0345"},
      {1, 2, "R: 0001 - C: 0002"},
      {3250, 3251, "R: 3250 - C: 3251"},
      {10000, 7, "R: 10000 - C: 0007"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellItemText(c.row, c.col), c.text);
  EXPECT_EQ(ItemText(SequenceItem{SequenceItem::kPlaceholderRow, 0}), "Sequence empty");
}

TEST(SmartPatternTest, StageZeroListsTheCanonicalSkeleton) {
  struct Case {
    int n, d;
    Cells cells;
  };
  // With k = D / 2, vertex 1 is joined to 2 up to k + 1, each of these to its own block of new
  // vertices, and then the first block is paired with the later ones. The last case also lists (7,
  // 16) for 14 vertices, so the cells are not cut off at N.
  const Case cases[] = {
      {5, 4, {{1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}}},
      {10,
       6,
       {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}, {4, 9}, {4, 10}, {5, 7}, {5, 9},
        {6, 8}, {6, 10}}},
      // Odd D: the bounds and the half-integer columns of the pairing are
      // rounded half to even (k = 3.5: rows 6 and 7, blocks from 8 in
      // steps of 2; 6 + 8 - 2 - 3.5 = 8.5 gives 8, 7 + 8 - 2 - 3.5 = 9.5
      // gives 10).
      {14,
       7,
       {{1, 2}, {1, 3}, {1, 4}, {2, 6}, {2, 7}, {3, 8}, {3, 9}, {3, 10}, {4, 10}, {4, 11},
        {4, 12}, {6, 8}, {6, 10}, {6, 12}, {6, 14}, {7, 10}, {7, 12}, {7, 14}, {7, 16}}},
  };
  for (const Case& c : cases) {
    GraphState state = EmptyState(c.n, c.d);
    EXPECT_EQ(Generated(state, kSmartPattern0), c.cells) << "N = " << c.n;
  }
}

TEST(SmartPatternTest, StageZeroOfEveryMooreSizeIsASkeletonInsideTheMatrix) {
  for (int k = 2; k <= 57; ++k) {
    // N = k * k + 1 runs from 5 up to 3250 at k = 57.
    const int n = k * k + 1;
    GraphState state = EmptyState(n, 2 * k);
    const Cells cells = Generated(state, kSmartPattern0);
    // A tree of k * k edges plus (k - 1) * (k - 1) pairing edges: k = 3 gives 9 + 4 = 13, as in
    // the list for ten vertices above.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(2 * k * k - 2 * k + 1)) << "k = " << k;
    std::set<std::pair<int, int>> distinct;
    // One element more than N, so that vertex numbers can serve as indices; index 0 stays unused.
    std::vector<int> degree(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& [r, c] : cells) {
      // Row below column rules out mirror cells, so the set of distinct pairs really counts
      // distinct edges.
      ASSERT_TRUE(r >= 1 && r < c && c <= n) << "k = " << k << ": (" << r << "," << c << ")";
      distinct.insert({r, c});
      ++degree[static_cast<std::size_t>(r)];
      ++degree[static_cast<std::size_t>(c)];
    }
    EXPECT_EQ(distinct.size(), cells.size()) << "k = " << k;
    // The root and its neighbours reach full degree.
    for (int v = 1; v <= k + 1; ++v) EXPECT_EQ(degree[static_cast<std::size_t>(v)], k) << v;
  }
  GraphState state = EmptyState(50, 14);
  EXPECT_EQ(Generated(state, kSmartPattern0).back(), std::make_pair(14, 50));
}

TEST(SmartPatternTest, PatternTwoListsPentagonsThenTheirMatching) {
  GraphState state = EmptyState(10, 6);
  // The edge that closes a pentagon is written with its smaller vertex first, (1, 5) and (6, 10),
  // and comes last in its group.
  const Cells expected = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}, {6, 7}, {7, 8}, {8, 9},
                          {9, 10}, {6, 10}, {1, 8}, {2, 10}, {3, 7}, {4, 9}, {5, 6}};
  EXPECT_EQ(Generated(state, kSmartPattern2), expected);
  // Pattern 1 is the first part of pattern 2, the ten pentagon edges without the five that join
  // them.
  EXPECT_EQ(Generated(state, kSmartPattern1), Cells(expected.begin(), expected.begin() + 10));
}

TEST(SmartPatternTest, StagesRunPastTheMatrixWhereNIsNoMultipleOfTheirBlock) {
  // Stage 1 ends with (N, N + 1); stage 2 lists the matching of a last
  // block of ten only when it has its sixth vertex.
  GraphState state = EmptyState(12, 7);
  const Cells one = Generated(state, kSmartPattern1);
  ASSERT_EQ(one.size(), 12u);
  EXPECT_EQ(one.back(), std::make_pair(12, 13));
  const Cells two = Generated(state, kSmartPattern2);
  // 12 edges from stage 1 plus the five of the first block. The second block starts at 11 and
  // would need vertex 16, so it adds none.
  ASSERT_EQ(two.size(), 17u);
  EXPECT_EQ(two.back(), std::make_pair(5, 6));
}

TEST(SmartPatternTest, StageThreeListsEveryCellBetweenGroupsAnOddNumberApart) {
  GraphState state = EmptyState(100, 20);
  // Listed rather than generated, because generating this pattern would send the cells and leave
  // the queue empty.
  const Cells cells = Listed(state, kSmartPattern3);
  ASSERT_EQ(cells.size(), 100u + 2 * 625u);
  const Cells block(cells.begin() + 100, cells.begin() + 725);
  EXPECT_EQ(block.front(), std::make_pair(1, 6));
  EXPECT_EQ(block[1], std::make_pair(1, 7));
  // The last cells join the first and the last group of the block, nine apart, the widest odd
  // distance among ten groups.
  EXPECT_EQ(Cells(block.end() - 3, block.end()), (Cells{{5, 48}, {5, 49}, {5, 50}}));
  std::set<std::pair<int, int>> distinct;
  for (std::size_t i = 100; i < cells.size(); ++i) {
    const auto [r, c] = cells[i];
    const int start = i < 725 ? 1 : 51;
    // Group numbers count from 0 within the block: in the first one (5, 48) lies in the groups 0
    // and 9, a distance of 9.
    const int gr = (r - start) / 5;
    const int gc = (c - start) / 5;
    ASSERT_TRUE(r >= start && c < start + 50 && gr < gc && (gc - gr) % 2 == 1)
        << "(" << r << "," << c << ")";
    distinct.insert({r, c});
  }
  EXPECT_EQ(distinct.size(), 2 * 625u);
}

TEST(SweepTest, SweepsListTheCellsOfTheSelection) {
  struct Case {
    const char* name;
    int pattern, n, row, col, rows, cols;
    Cells cells;
  };
  // The row sweep uses only the rows of the selection and runs to the last column of the matrix.
  // The column sweep keeps to the selected cells above the diagonal. The diagonal sweep takes
  // distances below the height, so two rows give distance 1 alone and one row gives nothing.
  // Negative heights or widths yield an empty list.
  const Case cases[] = {
      {"diagonal 3x3", kDiagonalSweep, 10, 1, 1, 3, 3,
       {{1, 2}, {2, 1}, {2, 3}, {3, 2}, {1, 3}, {3, 1}}},
      {"diagonal 2 high, 4 wide", kDiagonalSweep, 10, 2, 5, 2, 4,
       {{2, 6}, {3, 5}, {3, 7}, {4, 6}, {4, 8}, {5, 7}}},
      {"diagonal one row high", kDiagonalSweep, 10, 2, 2, 1, 5, {}},
      {"diagonal negative height", kDiagonalSweep, 10, 5, 5, -3, 3, {}},
      // The mirror cells of a wide selection run below its last row, here
      // past the matrix.
      {"diagonal past the last row", kDiagonalSweep, 4, 3, 1, 2, 3,
       {{3, 2}, {4, 1}, {4, 3}, {5, 2}}},
      {"column 3x3", kColumnSweep, 10, 1, 1, 3, 3, {{1, 2}, {1, 3}, {2, 3}}},
      {"column below the diagonal", kColumnSweep, 10, 6, 2, 3, 3, {}},
      {"column negative width", kColumnSweep, 10, 1, 5, 3, -2, {}},
      {"column negative height", kColumnSweep, 10, 4, 6, -2, 3, {}},
      {"rows 2 and 3", kRowSweep, 10, 2, 7, 2, 1,
       {{2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 10}, {3, 4}, {3, 5},
        {3, 6}, {3, 7}, {3, 8}, {3, 9}, {3, 10}}},
      {"rows negative height", kRowSweep, 10, 4, 1, -2, 3, {}},
      {"last row", kRowSweep, 10, 10, 1, 1, 1, {}},
  };
  for (const Case& c : cases) {
    GraphState state = EmptyState(c.n, 6);
    state.CursorRow = static_cast<std::int16_t>(c.row);
    state.CursorCol = static_cast<std::int16_t>(c.col);
    state.SelRows = static_cast<std::int16_t>(c.rows);
    state.SelCols = static_cast<std::int16_t>(c.cols);
    EXPECT_EQ(Generated(state, c.pattern), c.cells) << c.name;
    EXPECT_EQ(Listed(state, c.pattern), c.cells) << c.name;
  }
}

TEST(GenerateSequenceTest, ReplacesTheWholeListAndKnowsOnlyItsPatterns) {
  GraphState state = EmptyState(10, 6);
  state.Queue.AppendPlaceholder();
  EXPECT_EQ(Generated(state, kSmartPattern1).size(), 10u);
  // The placeholder must be gone, not merely followed by the new cells.
  EXPECT_TRUE(state.Queue[0].IsCell());
  // An unknown number is no error: the run ends as done, and the list left by the previous pattern
  // is cleared.
  for (int pattern : {-1, 4, 9, 13, 100}) {
    EXPECT_TRUE(Generated(state, pattern).empty()) << pattern;
  }
}

TEST(GenerateSequenceTest, RefusesAListLongerThanAnySelectionGives) {
  // A degree value far beyond its size, as a file may hold one.
  GraphState state;
  Host host;
  // The size of the skeleton follows D and not N: k = 16000 would ask for 2 * k * k - 2 * k + 1 =
  // 511968001 cells, far above the limit of 16777216.
  ASSERT_TRUE(InitMatrix(state, host, 10, 32000));
  state.Queue.AppendCell(1, 2);
  const SequenceRun run = GenerateSequence(state, host, kSmartPattern0);
  EXPECT_EQ(run.end, SequenceEnd::Refused);
  EXPECT_NE(run.message.find("16777216"), std::string::npos) << run.message;
  // The cell queued beforehand is gone too, so a refusal leaves neither the old list nor part of a
  // new one.
  EXPECT_TRUE(state.Queue.empty());
  EXPECT_FALSE(ListSequence(state, kSmartPattern0, [](const SequenceItem&) {}));
}

TEST(GenerateSequenceTest, RowSweepOfTheLargestMatrixQueuesEveryUpperCell) {
  GraphState state = EmptyState(3250, 114);
  state.SelRows = 3250;
  state.SelCols = 3250;
  Host host;
  ASSERT_EQ(GenerateSequence(state, host, kRowSweep).end, SequenceEnd::Done);
  // 5279625 cells, which stays below the limit that the test above runs into.
  ASSERT_EQ(state.Queue.size(), 3250u * 3249u / 2u);
  EXPECT_EQ(ItemText(state.Queue[state.Queue.size() - 1]), "R: 3249 - C: 3250");
}

}  // namespace
}  // namespace kelvora
