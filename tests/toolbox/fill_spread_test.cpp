/*
 * Tests FillAndSpread mainly by running it beside PlainWorkbench, a second implementation, on the
 * same matrix and selection, and requiring the same matrix and the same log of host calls. The
 * helpers build a matrix, set a square selection and add edges between vertex blocks, so that runs
 * meet empty, filled and ill-fitting reference blocks. Smaller tests fix single rules by hand:
 * mirrored pairs, withdrawal on conflict, refusals that touch nothing, and a stop in the middle
 * that leaves exact path counts.
 */
#include "toolbox/fill_spread.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/toolbox/block_fill_host.h"
#include "tests/toolbox/block_graphs.h"
#include "tests/toolbox/plain_block_fills.h"
#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::BlockFillHost;
using testing::CanonicalSkeleton;
using testing::PlainWorkbench;
using testing::RandomAnyMatrix;
using testing::RandomExactMatrix;
using testing::WithRandomVacancies;

GraphState WithMatrix(const CellMatrix& matrix, int d) {
  GraphState state;
  Host host;
  EXPECT_TRUE(InstallMatrix(state, host, matrix, d));
  return state;
}

// Sets square selections only; the refusal test writes the four fields itself to get other shapes.
void Select(GraphState& state, int row, int col, int size) {
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = state.SelCols = static_cast<std::int16_t>(size);
}

// The first vertex of vertex block j of the canonical numbering (D = 2k).
int BlockStart(int k, int j) { return k + 2 + (j - 1) * (k - 1); }

// Joins vertex block p to vertex block q by a permutation: the i-th vertex
// of p to the (shift * i + offset)-th of q, modulo k - 1, where vacant.
CellMatrix JoinBlocks(CellMatrix matrix, int d, int p, int q, int shift, int offset) {
  // With D = 10, blocks 2 and 3, shift 1 and offset 1, vertices 11, 12 and 13 go to 16, 17 and 18,
  // and 14 wraps round to 15. The map is one to one only while shift and k - 1 share no factor, as
  // 2 and 5 or 5 and 6 do.
  const int k = d / 2;
  for (int i = 0; i < k - 1; ++i) {
    const int a = BlockStart(k, p) + i;
    const int b = BlockStart(k, q) + (shift * i + offset) % (k - 1);
    if (matrix.IsVacancy(a, b, d)) (void)matrix.ToggleEdge(a, b);
  }
  return matrix;
}

// Edges (row0 + i, col0 + i) for i < count, where vacant.
CellMatrix JoinDiagonal(CellMatrix matrix, int d, int row0, int col0, int count) {
  for (int i = 0; i < count; ++i) {
    if (matrix.IsVacancy(row0 + i, col0 + i, d)) (void)matrix.ToggleEdge(row0 + i, col0 + i);
  }
  return matrix;
}

struct Start {
  const char* name;
  CellMatrix matrix;
  int d;
};

std::vector<Start> Starts(unsigned seed) {
  std::vector<Start> starts;
  starts.push_back({"skeleton 10", CanonicalSkeleton(10, 6), 6});
  starts.push_back({"petersen", testing::PetersenGraph(), 6});
  starts.push_back({"skeleton 26", CanonicalSkeleton(26, 10), 10});
  // For even D the reference block starts at row D + 1 and column 1.5 D, which are the first
  // vertices of vertex blocks 2 and 3: 11 and 15 for D = 10. Joining these two blocks is therefore
  // what puts edges into the reference block.
  starts.push_back({"skeleton 26 joined", JoinBlocks(CanonicalSkeleton(26, 10), 10, 2, 3, 1, 1),
                    10});
  starts.push_back({"skeleton 37 joined",
                    WithRandomVacancies(JoinBlocks(CanonicalSkeleton(37, 12), 12, 2, 3, 2, 3), 12,
                                        50, seed),
                    12});
  starts.push_back({"skeleton 50 joined twice",
                    JoinBlocks(JoinBlocks(CanonicalSkeleton(50, 14), 14, 2, 3, 1, 4), 14, 3, 4,
                               5, 1),
                    14});
  starts.push_back({"random 37", RandomExactMatrix(37, 110, seed + 1), 12});
  starts.push_back({"any codes 30", RandomAnyMatrix(30, seed + 2, true), 10});
  starts.push_back({"unsymmetric 30", RandomAnyMatrix(30, seed + 3, false), 10});
  // Odd D: the rounded bounds of the reference block no longer fit it.
  starts.push_back({"odd 20", RandomExactMatrix(20, 30, seed + 4), 9});
  starts.push_back({"odd 30", RandomExactMatrix(30, 60, seed + 5), 11});
  starts.push_back({"odd 42", RandomExactMatrix(42, 90, seed + 6), 13});
  // ... and with edges where the reference block is read (rows from D + 1,
  // columns from 1.5 D rounded).
  starts.push_back({"odd 20 joined", JoinDiagonal(RandomExactMatrix(20, 20, seed + 7), 9, 10, 14, 3),
                    9});
  // Column 16 is 1.5 x 11 = 16.5 rounded to the even neighbour, just as 13.5 gives 14 and 19.5
  // gives 20 in the entries beside it.
  starts.push_back({"odd 30 joined", JoinDiagonal(RandomExactMatrix(30, 30, seed + 8), 11, 12, 16, 5),
                    11});
  starts.push_back({"odd 42 joined", JoinDiagonal(CellMatrix(42), 13, 14, 20, 6), 13});
  return starts;
}

TEST(FillAndSpreadTest, EqualsThePlainFill) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    for (Start& start : Starts(seed * 7)) {
      const int n = start.matrix.size();
      // For even D this is k - 1, the side of one block, for example 5 for D = 12.
      const int m = static_cast<int>(testing::PlainRound(start.d / 2.0 - 1));
      int size = std::uniform_int_distribution<int>(1, m)(random);
      // The upper bound n - size + 1 keeps the last selected row inside the matrix; a selection
      // reaching further would be refused and not compared.
      int row = std::uniform_int_distribution<int>(1, n - size + 1)(random);
      int col = std::uniform_int_distribution<int>(1, n - size + 1)(random);
      // Seeds 4 and 12 pick two different vertex blocks with p before q, and seed 8 takes the
      // reference block as the selection.
      if (seed % 4 == 0 && start.d % 2 == 0) {
        // A block between two vertex blocks, the reference block itself
        // among them.
        const int k = start.d / 2;
        const int p = std::uniform_int_distribution<int>(1, k - 1)(random);
        const int q = std::uniform_int_distribution<int>(p + 1, k)(random);
        size = m;
        row = seed % 8 == 0 ? start.d + 1 : BlockStart(k, p);
        col = seed % 8 == 0 ? static_cast<int>(testing::PlainRound(1.5 * start.d))
                            : BlockStart(k, q);
      }
      GraphState state = WithMatrix(start.matrix, start.d);
      Select(state, row, col, size);
      PlainWorkbench plain(start.matrix, start.d);
      plain.cursor_row = row;
      plain.cursor_col = col;
      plain.sel_rows = plain.sel_cols = size;
      // The host keeps a reference to state, so a logged redraw shows the cursor and selection as
      // they stand at that call.
      BlockFillHost host(state);
      // On every third seed both sides toggle the cell just below the first selected column during
      // their second yield. The results then agree only if the fill works on from the matrix as it
      // is after a yield, not from something it read before.
      const int interfere_at = seed % 3 == 0 ? 2 : 0;
      const std::pair<int, int> cell{row + size, col};
      if (interfere_at != 0 && state.Matrix.Contains(cell.first)) {
        host.on_yield = [&](int yields) {
          if (yields == interfere_at) (void)state.Matrix.ToggleEdge(cell.first, cell.second);
        };
        plain.on_yield = [&](int yields) {
          if (yields == interfere_at) plain.Toggle(cell.first, cell.second);
        };
      }

      const RunResult result = FillAndSpread(state, host);
      plain.FillAndSpread();
      const std::string where = std::string(start.name) + " seed " + std::to_string(seed) +
                                " at " + std::to_string(row) + "," + std::to_string(col) +
                                " size " + std::to_string(size);
      ASSERT_EQ(result.end, RunEnd::Finished) << where << ": " << result.refusal;
      ASSERT_EQ(state.Matrix, plain.Matrix()) << where;
      // Equal logs mean that yields, markers, redraws and captions came in the same order, not
      // just that the final matrix is right.
      ASSERT_EQ(host.log, plain.log) << where;
      EXPECT_FALSE(state.Busy());
    }
  }
}

// The edge cells of a matrix, i < j.
std::vector<std::pair<int, int>> Edges(const CellMatrix& matrix) {
  std::vector<std::pair<int, int>> edges;
  for (int i = 1; i <= matrix.size(); ++i) {
    for (int j = i + 1; j <= matrix.size(); ++j) {
      if (matrix(i, j) == 1) edges.emplace_back(i, j);
    }
  }
  return edges;
}

TEST(FillAndSpreadTest, AnEmptyReferenceBlockFillsEveryVacantPairAndSpreadsNothing) {
  // The skeleton has no edge between vertex blocks 2 and 3.
  const CellMatrix skeleton = CanonicalSkeleton(37, 12);
  GraphState state = WithMatrix(skeleton, 12);
  const int r0 = BlockStart(6, 3);
  const int c0 = BlockStart(6, 5);
  Select(state, r0, c0, 5);
  BlockFillHost host(state);
  ASSERT_EQ(FillAndSpread(state, host).end, RunEnd::Finished);

  std::vector<std::pair<int, int>> added;
  for (auto [a, b] : Edges(state.Matrix)) {
    if (skeleton(a, b) != 1) added.emplace_back(a, b);
  }
  // An empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(added.empty());
  for (auto [a, b] : added) {
    // Inside the selection, each with its mirror; nothing below it.
    const bool inside = a >= r0 && a < r0 + 5 && b >= c0 && b < c0 + 5;
    EXPECT_TRUE(inside) << a << "," << b;
    // The mirror swaps the offsets inside the block: with the selection at 18,28, cell (18, 30)
    // has offsets 0 and 2, and its mirror is (20, 28).
    EXPECT_EQ(state.Matrix(r0 + b - c0, c0 + a - r0), 1) << a << "," << b;
  }
  for (auto [a, b] : Edges(skeleton)) EXPECT_EQ(state.Matrix(a, b), 1);
  // Nothing vacant is left as a pair.
  for (int r = r0; r < r0 + 5; ++r) {
    for (int c = c0; c < c0 + 5; ++c) {
      const int mr = r0 + c - c0;
      const int mc = c0 + r - r0;
      if (mr == r && mc == c) continue;  // placed and taken away again
      EXPECT_FALSE(state.Matrix.IsVacancy(r, c, 12) && state.Matrix.IsVacancy(mr, mc, 12))
          << r << "," << c;
    }
  }
}

TEST(FillAndSpreadTest, APairConflictingWithSeveralImpliedCellsIsWithdrawnOnce) {
  // N = 26, k = 5: vertex blocks 2..5 start at 11, 15, 19 and 23. The
  // reference block joins 11 to 15 and 16, and 12..14 to 16..18, so the
  // pair (15, 24) and (16, 23) predicts the implied cells (19, 23), (20, 23)
  // with (19, 24), and (20, 24). Two of them hold edges.
  CellMatrix matrix(26);
  for (auto [a, b] : {std::pair{11, 15}, {11, 16}, {12, 16}, {13, 17}, {14, 18}, {19, 23},
                      {20, 24}}) {
    // If one of these edges did not fit, the conflict described above would not be set up, so the
    // test stops here.
    ASSERT_TRUE(matrix.IsVacancy(a, b, 10));
    ASSERT_EQ(matrix.ToggleEdge(a, b), EditResult::Done);
  }
  GraphState state = WithMatrix(matrix, 10);
  Select(state, 15, 23, 4);
  BlockFillHost host(state);
  ASSERT_EQ(FillAndSpread(state, host).end, RunEnd::Finished);
  // ToggleEdge takes an edge away when it is called on it again. A pair toggled once for each of
  // the two conflicts would therefore be back in the matrix at the end.
  EXPECT_NE(state.Matrix(15, 24), 1);
  EXPECT_NE(state.Matrix(16, 23), 1);
  PlainWorkbench plain(matrix, 10);
  plain.cursor_row = 15;
  plain.cursor_col = 23;
  plain.sel_rows = plain.sel_cols = 4;
  plain.FillAndSpread();
  EXPECT_EQ(state.Matrix, plain.Matrix());
}

TEST(FillAndSpreadTest, APassWithoutAPairChangesNothing) {
  GraphState state = WithMatrix(testing::PetersenGraph(), 6);
  // For D = 6 the selection at 7,9 is the reference block itself. The Petersen graph is complete,
  // so no pair can be placed, and the empty log shows that not even a yield is made.
  Select(state, 7, 9, 2);
  BlockFillHost host(state);
  ASSERT_EQ(FillAndSpread(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix, testing::PetersenGraph());
  EXPECT_TRUE(host.log.empty());
}

TEST(FillAndSpreadTest, RefusesSelectionsItCannotFill) {
  // For D = 10 the limit is k - 1 = 4. The 5 x 5 case ends at row 19 and column 23, inside the 26
  // vertices, so the size alone refuses it; the last case has a legal size but would end at row
  // 27.
  const struct {
    int row, col, rows, cols;
    const char* message;
  } cases[] = {
      {15, 23, 3, 4,
       "The selection must be square, of at least one cell, for Fill & Spread; the matrix is "
       "unchanged."},
      {15, 23, 0, 0,
       "The selection must be square, of at least one cell, for Fill & Spread; the matrix is "
       "unchanged."},
      {15, 23, -2, -2,
       "The selection must be square, of at least one cell, for Fill & Spread; the matrix is "
       "unchanged."},
      {15, 19, 5, 5,
       "The selection must be at most 4 x 4 cells, one block between two vertex blocks, for "
       "Fill & Spread; the matrix is unchanged."},
      {24, 24, 4, 4, "The selection reaches outside the matrix; the matrix is unchanged."},
  };
  const CellMatrix matrix = CanonicalSkeleton(26, 10);
  for (const auto& test : cases) {
    GraphState state = WithMatrix(matrix, 10);
    state.CursorRow = static_cast<std::int16_t>(test.row);
    state.CursorCol = static_cast<std::int16_t>(test.col);
    state.SelRows = static_cast<std::int16_t>(test.rows);
    state.SelCols = static_cast<std::int16_t>(test.cols);
    BlockFillHost host(state);
    const RunResult result = FillAndSpread(state, host);
    EXPECT_EQ(result.end, RunEnd::Refused);
    EXPECT_EQ(result.refusal, test.message);
    EXPECT_EQ(state.Matrix, matrix);
    EXPECT_TRUE(host.log.empty());
    EXPECT_FALSE(state.Busy());
  }
}

TEST(FillAndSpreadTest, ClosingDuringAYieldStopsWithWholeEdits) {
  GraphState state = WithMatrix(CanonicalSkeleton(37, 12), 12);
  Select(state, BlockStart(6, 2), BlockStart(6, 4), 5);
  BlockFillHost host(state);
  // The host calls on_yield before it returns, so the first yield already answers that the program
  // is closing.
  host.on_yield = [&](int yields) { host.closing = yields == 1; };
  EXPECT_EQ(FillAndSpread(state, host).end, RunEnd::Stopped);
  EXPECT_EQ(host.yields, 1);
  EXPECT_FALSE(state.Busy());
  // RebuildPathCounts works the counts out again from the edges. A difference would mean that the
  // run stopped between an edge and the counts that belong to it.
  CellMatrix rebuilt = state.Matrix;
  ASSERT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
  EXPECT_EQ(rebuilt, state.Matrix);
}

}  // namespace
}  // namespace kelvora
