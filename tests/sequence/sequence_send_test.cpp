/*
 * Runs lists of cells through SendSequence and checks the graph, the queue and the host calls that
 * result. The tests fill state.Queue by hand or through GenerateSequence, send it, and compare the
 * matrix with SentByHand, which applies cells without queue or host, or with literal edges and
 * codes. SequenceHost records yields, redraws, markers and notices; its on_yield callback runs
 * inside the send, which lets a test start a second procedure or ask to close midway. Expected
 * matrices are taken before the send, because it changes state.Matrix in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/verify.h"
#include "sequence/sequence_patterns.h"
#include "tests/analysis/test_graphs.h"
#include "tests/sequence/sequence_host.h"

namespace kelvora {
namespace {

using testing::EdgesOf;
using testing::EmptyState;
using testing::SequenceHost;
using Cells = std::vector<std::pair<int, int>>;

Cells QueuedCells(const SequenceQueue& queue) {
  Cells cells;
  for (std::size_t i = 0; i < queue.size(); ++i) cells.emplace_back(queue[i].Row, queue[i].Col);
  return cells;
}

void Queue(GraphState& state, const Cells& cells) {
  for (const auto& [r, c] : cells) state.Queue.AppendCell(r, c);
}

// What sending `cells` one by one gives: each vacancy becomes an edge.
CellMatrix SentByHand(CellMatrix matrix, int d, const Cells& cells) {
  for (const auto& [r, c] : cells) {
    // The vacancy test runs on the matrix as the earlier cells left it, so order counts: on an
    // empty graph with D = 6, {1,2}, {1,3}, {2,3} gives two edges, since 2 and 3 are by then
    // joined by a path through 1. A toggle the matrix refuses fails the test, so lists given here
    // must stay within the cell codes.
    if (matrix.IsVacancy(r, c, d)) {
      EXPECT_EQ(matrix.ToggleEdge(r, c), EditResult::Done);
    }
  }
  return matrix;
}

// Every count exact: rebuilding them from the edges changes nothing.
bool CountsExact(const CellMatrix& matrix) {
  // The rebuild overwrites the counts, so it works on a copy; the comparison is reached only when
  // the rebuild succeeded.
  CellMatrix rebuilt = matrix;
  return rebuilt.RebuildPathCounts() == EditResult::Done && rebuilt == matrix;
}

TEST(SendSequenceTest, PatternTwoOnTenVerticesBuildsThePetersenGraph) {
  GraphState state = EmptyState(10, 6);
  SequenceHost host;
  ASSERT_EQ(GenerateSequence(state, host, kSmartPattern2).end, SequenceEnd::Done);
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_TRUE(state.Queue.empty());
  EXPECT_EQ(EdgesOf(state.Matrix).size(), 15u);
  const CellCounts counts = CountMatrix(state.Matrix);
  EXPECT_EQ(counts.Errors, 0);
  // A diagonal cell holds twice the vertex's degree: 15 edges have 30 ends, 3 for each of the 10
  // vertices, hence 6, which is also D.
  for (int v = 1; v <= 10; ++v) EXPECT_EQ(state.Matrix(v, v), 6) << v;
  for (int a = 1; a <= 10; ++a) {
    for (int b = 1; b <= 10; ++b) {
      if (a == b) continue;
      // Code 1 is an edge with no path of two edges beside it, 2 a pair joined by one such path. A
      // 0 would be a pair still unconnected, a 3 an edge in a triangle.
      EXPECT_TRUE(state.Matrix(a, b) == 1 || state.Matrix(a, b) == 2) << a << "," << b;
    }
  }
}

TEST(SendSequenceTest, DropsEveryItemThatIsNoVacancyAndGoesOn) {
  // On N = 10 with the edge 1-2 and D = 6: (1, 2) is an edge, (2, 1) its
  // mirror, (2, 2) the diagonal, (0, 3), (3, 11) and (-4, 2) lie outside,
  // the placeholder is no cell; (1, 3) and (4, 5) are vacancies, and (2, 3)
  // closes a triangle once (1, 3) is in.
  GraphState state = EmptyState(10, 6);
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  state.Queue.AppendPlaceholder();
  Queue(state, {{1, 2}, {2, 1}, {2, 2}, {0, 3}, {3, 11}, {-4, 2}, {1, 3}});
  state.Queue.AppendPlaceholder();
  Queue(state, {{2, 3}, {4, 5}});
  const CellMatrix expected = SentByHand(state.Matrix, 6, {{1, 3}, {4, 5}});
  SequenceHost host;
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_EQ(state.Matrix, expected);
  EXPECT_EQ(EdgesOf(state.Matrix), (std::vector<testing::Edge>{{1, 2}, {1, 3}, {4, 5}}));
  EXPECT_TRUE(state.Queue.empty());
  // Dropped items yield too: 2 placeholders, 7 cells and 2 more cells make 11.
  EXPECT_EQ(host.yields, 11);
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(host.events.back(), "redraw");
}

TEST(SendSequenceTest, ListOfEdgesOnlyChangesNothingAndRedraws) {
  GraphState state = EmptyState(10, 6);
  for (const auto& [a, b] : testing::PetersenEdges()) (void)state.Matrix.ToggleEdge(a, b);
  const CellMatrix before = state.Matrix;
  for (const auto& [a, b] : testing::PetersenEdges()) state.Queue.AppendCell(a, b);
  SequenceHost host;
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_EQ(state.Matrix, before);
  EXPECT_TRUE(state.Queue.empty());
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(host.events.size(), 16u);  // fifteen yields and the redraw
}

TEST(SendSequenceTest, ShowsACellInTheViewBeforeTheNextIsTaken) {
  GraphState state = EmptyState(50, 14);
  state.TopRow = 10;
  state.LeftCol = 20;
  state.VisibleRows = 5;
  state.VisibleCols = 10;
  // In view: rows 11..15, columns 21..30.
  Queue(state, {{12, 25}, {10, 25}, {16, 25}, {11, 21}, {15, 30}, {15, 31}, {11, 20}});
  // The queue mixes cells in view with cells one row or column past its borders. Marker positions
  // count from the view's corner: (12, 25) shows at 12 - 10 = 2, 25 - 20 = 5. (16, 25) is one row
  // too low and yields without a marker.
  SequenceHost host;
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  const std::vector<std::string> expected = {
      "marker 2,5 circle edge", "yield", "yield", "yield", "marker 1,1 circle edge", "yield",
      "marker 5,10 circle edge", "yield", "yield", "yield", "redraw"};
  EXPECT_EQ(host.events, expected);
}

TEST(SendSequenceTest, GenerateDuringASendRefillsTheQueueAndTheSendGoesOn) {
  GraphState state = EmptyState(10, 6);
  Host plain;
  ASSERT_EQ(GenerateSequence(state, plain, kSmartPattern1).end, SequenceEnd::Done);
  SequenceHost host;
  // After three pentagon cells, "Generate sequence" with the row sweep of
  // row 6.
  host.on_yield = [&](int yields) {
    if (yields != 3) return;
    state.CursorRow = 6;
    state.SelRows = 1;
    EXPECT_EQ(GenerateSequence(state, host, kRowSweep).end, SequenceEnd::Done);
  };
  // The refill replaces the rest of the first list, so 3-4 is the last pentagon edge. Edges 6-7,
  // 6-8 and 6-9 bring vertex 6 to a diagonal of 6 = D, so (6, 10) is no vacancy any more and is
  // dropped here as well as in the send.
  const CellMatrix expected = SentByHand(state.Matrix, 6,
                                         {{1, 2}, {2, 3}, {3, 4}, {6, 7}, {6, 8}, {6, 9}, {6, 10}});
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_EQ(state.Matrix, expected);
  EXPECT_TRUE(state.Queue.empty());
  EXPECT_EQ(host.redraws, 1);
}

TEST(SendSequenceTest, ASendAskedForDuringASendIsLeftToTheRunningOne) {
  GraphState state = EmptyState(50, 14);
  Host plain;
  ASSERT_EQ(GenerateSequence(state, plain, kSmartPattern0).end, SequenceEnd::Done);
  const CellMatrix skeleton = SentByHand(state.Matrix, 14, QueuedCells(state.Queue));
  SequenceHost host;
  std::vector<SequenceEnd> nested;
  host.on_yield = [&](int yields) {
    // Both nested calls come from inside the outer send. They return without sending, and the
    // outer loop goes on with whatever the queue then holds; cells of the refilled list that were
    // already sent are edges by now and are dropped.
    if (yields == 10) nested.push_back(SendSequence(state, host).end);
    if (yields == 20) {
      nested.push_back(GenerateAndSendSequence(state, host).end);
    }
  };
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_EQ(nested, (std::vector<SequenceEnd>{SequenceEnd::LeftToRunningSend,
                                              SequenceEnd::LeftToRunningSend}));
  // The Enter key regenerated the same skeleton, which the send finished.
  EXPECT_EQ(state.Matrix, skeleton);
  EXPECT_TRUE(state.Queue.empty());
  EXPECT_EQ(host.redraws, 1);
}

TEST(SendSequenceTest, PatternThreeSendsEachBlockAndEndsWithAnEmptyList) {
  for (int n : {50, 120}) {
    GraphState state = EmptyState(n, 2 * 7);
    Cells all;
    ASSERT_TRUE(ListSequence(state, kSmartPattern3, [&](const SequenceItem& item) {
      all.emplace_back(item.Row, item.Col);
    }));
    const CellMatrix expected = SentByHand(state.Matrix, 14, all);
    SequenceHost host;
    // With pattern 3 GenerateSequence also sends, so no SendSequence call follows here.
    ASSERT_EQ(GenerateSequence(state, host, kSmartPattern3).end, SequenceEnd::Done);
    EXPECT_TRUE(state.Queue.empty());
    EXPECT_EQ(state.Matrix, expected) << n;
    // One redraw for each block of up to 50 vertices, rounded up: 50 gives 99 / 50 = 1 and 120
    // gives 169 / 50 = 3.
    EXPECT_EQ(host.redraws, (n + 49) / 50) << n;
    EXPECT_EQ(host.yields, static_cast<int>(all.size())) << n;
  }
}

TEST(SendSequenceTest, PatternThreeDuringASendQueuesItsBlocksForThatSend) {
  GraphState state = EmptyState(100, 20);
  Cells all;
  ASSERT_TRUE(ListSequence(state, kSmartPattern3, [&](const SequenceItem& item) {
    all.emplace_back(item.Row, item.Col);
  }));
  state.Queue.AppendCell(1, 2);
  SequenceHost host;
  SequenceEnd nested = SequenceEnd::Done;
  host.on_yield = [&](int yields) {
    if (yields == 1) nested = GenerateSequence(state, host, kSmartPattern3).end;
  };
  Cells sent = {{1, 2}};
  sent.insert(sent.end(), all.begin(), all.end());
  const CellMatrix expected = SentByHand(state.Matrix, 20, sent);
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_EQ(nested, SequenceEnd::LeftToRunningSend);
  EXPECT_EQ(state.Matrix, expected);
  // One redraw although 100 vertices make two blocks: the blocks are queued for the outer send,
  // which redraws once at its end.
  EXPECT_EQ(host.redraws, 1);
}

TEST(SendSequenceTest, ClosingStopsTheSendWithTheMatrixWhole) {
  GraphState state = EmptyState(50, 14);
  state.SelRows = 50;
  Host plain;
  ASSERT_EQ(GenerateSequence(state, plain, kRowSweep).end, SequenceEnd::Done);
  const std::size_t queued = state.Queue.size();
  SequenceHost host;
  host.on_yield = [&](int yields) {
    // Closing is noticed after the 300th yield: that item has already left the queue, the 301st is
    // not taken, and the redraw is skipped.
    if (yields == 300) host.closing = true;
  };
  EXPECT_EQ(SendSequence(state, host).end, SequenceEnd::Stopped);
  EXPECT_EQ(host.yields, 300);
  EXPECT_EQ(state.Queue.size(), queued - 300);
  EXPECT_EQ(host.redraws, 0);
  EXPECT_FALSE(state.Busy());
  EXPECT_TRUE(CountsExact(state.Matrix));
  EXPECT_FALSE(EdgesOf(state.Matrix).empty());
}

TEST(SendSequenceTest, EdgesTheCellCodesRefuseAreReportedOnceAfterTheSend) {
  // With D odd no diagonal ever equals it: vertex 1 takes edges until its
  // code would pass 255, at the 128th.
  GraphState state = EmptyState(132, 23);
  state.SelRows = 1;
  SequenceHost host;
  ASSERT_EQ(GenerateSequence(state, host, kRowSweep).end, SequenceEnd::Done);
  ASSERT_EQ(SendSequence(state, host).end, SequenceEnd::Done);
  // The 127 edges 1-2 to 1-128 give 254; one more would need 256. Of the 131 cells in the row,
  // columns 129 to 132 are refused, which are the 4 edges in the notice.
  EXPECT_EQ(state.Matrix(1, 1), 254);
  EXPECT_EQ(state.Matrix(1, 129), 0);
  EXPECT_TRUE(CountsExact(state.Matrix));
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].rfind("Send Sequence could not place 4 edges", 0), 0u)
      << host.notices[0];
  EXPECT_NE(host.notices[0].find("row 1, column 129"), std::string::npos) << host.notices[0];

  // Pattern 3 sends block by block and reports once, at its end: vertex
  // 101, with 127 edges outside its block, takes none of its pentagon or
  // its block.
  GraphState blocks = EmptyState(300, 23);
  // Columns 151 to 277 are 127 vertices outside the block 101..150, which puts vertex 101 at 254
  // before the send starts.
  for (int c = 151; c <= 277; ++c) {
    ASSERT_EQ(blocks.Matrix.ToggleEdge(101, c), EditResult::Done);
  }
  SequenceHost second;
  ASSERT_EQ(GenerateSequence(blocks, second, kSmartPattern3).end, SequenceEnd::Done);
  EXPECT_EQ(second.redraws, 6);
  EXPECT_EQ(blocks.Matrix(101, 101), 254);
  ASSERT_EQ(second.notices.size(), 1u);
  EXPECT_NE(second.notices[0].find("row 101, column 102"), std::string::npos)
      << second.notices[0];
}

TEST(SendSequenceTest, RefusedWhileAnotherLongProcedureRuns) {
  GraphState state = EmptyState(10, 6);
  Queue(state, {{1, 2}, {3, 4}});
  // The state stays busy for as long as the guard lives, here to the end of the test, and the name
  // given to it appears in the refusal message.
  LongProcedureGuard other(state, "AutoComplete");
  SequenceHost host;
  const SequenceRun send = SendSequence(state, host);
  EXPECT_EQ(send.end, SequenceEnd::Refused);
  EXPECT_EQ(send.message, "Please wait: AutoComplete is still running.");
  EXPECT_EQ(state.Queue.size(), 2u);
  // Pattern 3 would send: refused, and the queue stays; other patterns only
  // fill the list.
  EXPECT_EQ(GenerateSequence(state, host, kSmartPattern3).end, SequenceEnd::Refused);
  EXPECT_EQ(state.Queue.size(), 2u);
  EXPECT_EQ(GenerateSequence(state, host, kSmartPattern1).end, SequenceEnd::Done);
  // 10 and not 12: generating replaces the two cells queued by hand.
  EXPECT_EQ(state.Queue.size(), 10u);
  EXPECT_TRUE(EdgesOf(state.Matrix).empty());
  EXPECT_EQ(host.redraws, 0);
}

TEST(GenerateAndSendTest, LeavesThePlaceholderInADisabledList) {
  GraphState state = EmptyState(10, 6);
  state.Queue.SetEnabled(false);
  state.SequencePattern = kSmartPattern2;
  SequenceHost host;
  ASSERT_EQ(GenerateAndSendSequence(state, host).end, SequenceEnd::Done);
  EXPECT_EQ(EdgesOf(state.Matrix).size(), 15u);
  ASSERT_EQ(state.Queue.size(), 1u);
  EXPECT_EQ(state.Queue.FrontText(), "Sequence empty");
  EXPECT_FALSE(state.Queue.Enabled());

  // Pattern 3 sends inside the generate; the send that follows only
  // redraws.
  GraphState fifty = EmptyState(50, 14);
  fifty.SequencePattern = kSmartPattern3;
  SequenceHost second;
  ASSERT_EQ(GenerateAndSendSequence(fifty, second).end, SequenceEnd::Done);
  // One redraw for the single block of 50 vertices, one for the send after it.
  EXPECT_EQ(second.redraws, 2);
  EXPECT_EQ(fifty.Queue.FrontText(), "Sequence empty");
}

}  // namespace
}  // namespace kelvora
