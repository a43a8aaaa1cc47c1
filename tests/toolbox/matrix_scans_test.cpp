/*
 * Tests the four scans over a whole matrix or a selection: AutoComplete, CountVacancies,
 * StrongCheck and DrawMap, and the helper EdgeFitsOnceAdded. Expected results come from slow,
 * literal versions that try one pair at a time, or from small graphs worked out by hand. ScanHost
 * records yields, progress, notices, markers and pixels, and can say at a yield that the program
 * is closing. The last tests hold for all four scans together: they are refused while another
 * procedure runs, and they stop at the first yield that says closing.
 */
#include "toolbox/matrix_scans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/core/reference_matrix.h"
#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::PetersenGraph;
using testing::RandomAnyMatrix;
using testing::RandomExactMatrix;
using testing::ScanHost;

GraphState MakeState(int n, int d) {
  GraphState state;
  Host host;
  EXPECT_TRUE(InitMatrix(state, host, n, d));
  return state;
}

GraphState WithMatrix(CellMatrix matrix, int d) {
  GraphState state;
  Host host;
  EXPECT_TRUE(InstallMatrix(state, host, std::move(matrix), d));
  return state;
}

std::vector<int> Neighbours(const CellMatrix& matrix, int v) {
  std::vector<int> result;
  for (int c = 1; c <= matrix.size(); ++c) {
    // The diagonal is left out because it holds twice the number of edges of v, not an edge.
    if (c != v && matrix(v, c) == 1) result.push_back(c);
  }
  return result;
}

// The vacancy count by the definition: every pair i < j, one full test each.
std::int32_t LiteralVacancies(const CellMatrix& matrix, int d) {
  std::int32_t count = 0;
  for (int i = 1; i <= matrix.size(); ++i) {
    for (int j = i + 1; j <= matrix.size(); ++j) count += matrix.IsVacancy(i, j, d) ? 1 : 0;
  }
  return count;
}

TEST(AutoCompleteTest, FillsTenVerticesGreedilyAndTheSameEveryTime) {
  GraphState state = MakeState(10, 6);
  ScanHost host;
  ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Finished);
  const CellMatrix& m = state.Matrix;
  EXPECT_EQ(Neighbours(m, 1), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Neighbours(m, 2), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(Neighbours(m, 3), (std::vector<int>{1, 7, 8}));
  EXPECT_EQ(Neighbours(m, 4), (std::vector<int>{1, 9, 10}));
  // Vertex 5 already has 2. It cannot take 6, which shares the neighbour 2, but takes 7; 8 shares
  // the neighbour 3 with 7 and would close a cycle of four, so 9 is next and fills the third and
  // last place.
  EXPECT_EQ(Neighbours(m, 5), (std::vector<int>{2, 7, 9}));

  // A greedy completion: no conflict, degrees within k, exact counts, and
  // nothing left that would still fit.
  CellMatrix rebuilt = m;
  ASSERT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
  EXPECT_EQ(rebuilt, m);
  for (int r = 1; r <= 10; ++r) {
    // An edge adds 2 to the diagonal of both its ends, so 6 means three edges. Off the diagonal an
    // edge counts 1 and a common neighbour 2, so a code above 2 would be a triangle or a cycle of
    // four.
    EXPECT_LE(m(r, r), 6);
    for (int c = 1; c <= 10; ++c) {
      if (r != c) {
        EXPECT_LE(m(r, c), 2) << r << "," << c;
      }
    }
  }
  EXPECT_EQ(LiteralVacancies(m, 6), 0);

  // Progress: maximum N, the row after each row, then 0; one yield a row.
  EXPECT_EQ(host.progress_maximum, 10);
  EXPECT_EQ(host.progress_values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(host.yields, 10);
  EXPECT_FALSE(state.Busy());

  GraphState again = MakeState(10, 6);
  ASSERT_EQ(AutoComplete(again, host).end, RunEnd::Finished);
  EXPECT_EQ(again.Matrix, m);
}

TEST(AutoCompleteTest, LeavesACompleteMooreGraphAsItIs) {
  GraphState state = WithMatrix(PetersenGraph(), 6);
  const CellMatrix before = state.Matrix;
  ScanHost host;
  ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix.RowMajorCells(), before.RowMajorCells());
}

TEST(AutoCompleteTest, StopsAfterTheRowWhenTheProgramCloses) {
  GraphState state = MakeState(50, 14);
  GraphState full = MakeState(50, 14);
  ScanHost host;
  host.on_yield = [&](int yields) { host.closing = yields == 3; };
  EXPECT_EQ(AutoComplete(state, host).end, RunEnd::Stopped);
  EXPECT_EQ(host.yields, 3);
  // The progress goes back to 0 on a stopped run as well as on a finished one.
  EXPECT_EQ(host.progress_values.back(), 0);
  EXPECT_FALSE(state.Busy());

  // Rows 1..3 are done, row 4 untouched by its own scan, the counts exact.
  ScanHost quiet;
  ASSERT_EQ(AutoComplete(full, quiet).end, RunEnd::Finished);
  // Row i places edges to higher vertices only, so the rows after the third cannot change the
  // neighbours of 1 to 3, and a full run must agree with the stopped one on them.
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(Neighbours(state.Matrix, v), Neighbours(full.Matrix, v));
  // In the stopped run vertex 4 has just the edge that row 1 gave it; its own row would have added
  // more.
  EXPECT_LT(state.Matrix(4, 4), full.Matrix(4, 4));
  CellMatrix rebuilt = state.Matrix;
  ASSERT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
  EXPECT_EQ(rebuilt, state.Matrix);
}

// With an odd D no vertex is ever saturated, and from N = 129 on vertex 1
// of an empty matrix takes every vertex up to 128 as a neighbour: its
// diagonal is then 254, and each further edge of it would make it 256.
TEST(AutoCompleteTest, ReportsThePlacementsThatTheCellCodesRefuse) {
  struct Case {
    int n;
    int d;
    std::int64_t refused;
  };
  // The refused placements are the cells (1, 129) to (1, N), one for each vertex above 128: 132 -
  // 128 = 4 and 210 - 128 = 82.
  for (const Case& c : {Case{132, 23, 4}, Case{210, 29, 82}}) {
    GraphState state = MakeState(c.n, c.d);
    ScanHost host;
    ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Finished);
    std::vector<int> star;
    for (int v = 2; v <= 128; ++v) star.push_back(v);
    EXPECT_EQ(Neighbours(state.Matrix, 1), star) << c.n;
    EXPECT_EQ(state.Matrix(1, 1), 254) << c.n;
    // Row 1 leaves these cells open. Row 2 then joins vertex 2 to each of 129..N, which gives each
    // of them one path to vertex 1 and so the code 2.
    for (int v = 129; v <= c.n; ++v) EXPECT_EQ(state.Matrix(1, v), 2) << v;
    EXPECT_TRUE(host.messages.empty());
    // The refusals are gathered into a single notice at the end, however many there were.
    ASSERT_EQ(host.notices.size(), 1u) << c.n;
    EXPECT_EQ(host.notices[0], "AutoComplete could not place " + std::to_string(c.refused) +
                                   " edges: a cell code would have left 0..255. The first was "
                                   "at row 1, column 129.");
    CellMatrix rebuilt = state.Matrix;
    ASSERT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
    EXPECT_EQ(rebuilt, state.Matrix) << "every refused edit left the counts as they were";
  }
}

TEST(AutoCompleteTest, ReportsARefusalOnAHandMadeMatrixOnlyWhenItFinishes) {
  // Vertex 3 carries a diagonal of 254 while D is 10: each of its vacancies
  // passes the test, and every placement would raise the diagonal to 256.
  CellMatrix odd(6);
  odd.Set(3, 3, 254);
  {
    GraphState state = WithMatrix(odd, 10);
    ScanHost host;
    ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Finished);
    ASSERT_EQ(host.notices.size(), 1u);
    // Rows are scanned in order with the column above the row, so (1, 3) is the first cell that
    // involves vertex 3.
    EXPECT_NE(host.notices[0].find("The first was at row 1, column 3."), std::string::npos);
    for (int v = 1; v <= 6; ++v) {
      if (v != 3) {
        EXPECT_EQ(state.Matrix(3, v), 0) << v;
      }
    }
    EXPECT_EQ(state.Matrix(3, 3), 254);
  }
  {
    GraphState state = WithMatrix(odd, 10);
    ScanHost host;
    // The refusal at (1, 3) comes in row 1, before the first yield, so this run has something to
    // report when it stops.
    host.closing = true;
    ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Stopped);
    EXPECT_TRUE(host.notices.empty()) << "a run that stops for the closing program says nothing";
  }
  {
    GraphState state = MakeState(50, 14);
    ScanHost host;
    ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Finished);
    EXPECT_TRUE(host.notices.empty());
  }
}

// Large matrices of each kind, across the word and block boundaries of the
// bit rows: AutoComplete and Vacancies against the literal procedures.
struct LargeCase {
  const char* name;
  testing::ReferenceMatrix literal;
  int d;
};

std::vector<LargeCase> LargeKinds() {
  constexpr int kN = 300;
  std::vector<LargeCase> cases;
  // The number of edges is a number of tries: a random pair that is not vacant is passed over, so
  // the matrix holds fewer edges than that number or at most as many.
  auto grown = [](int edges, unsigned seed, int d) {
    testing::ReferenceMatrix m(kN);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> vertex(1, kN);
    for (int e = 0; e < edges; ++e) {
      const int a = vertex(random);
      const int b = vertex(random);
      if (m.IsVacancy(a, b, d)) {
        EXPECT_TRUE(m.ToggleEdge(a, b));
      }
    }
    return m;
  };
  cases.push_back({"empty", testing::ReferenceMatrix(kN), 34});
  cases.push_back({"exact", grown(2000, 1, 34), 34});
  testing::ReferenceMatrix fours = grown(1500, 2, 34);
  for (int a = 1; a + 7 <= kN; a += 11) {
    // Only the cell is tested here, not the whole vacancy rule, so the new edge may give a pair of
    // vertices a second common neighbour. That yields codes such as 4, with the counts still
    // exact.
    if (fours.M(a, a + 7) == 0) {
      EXPECT_TRUE(fours.ToggleEdge(a, a + 7));  // second paths
    }
  }
  cases.push_back({"even conflicts", fours, 34});
  testing::ReferenceMatrix odd = grown(1500, 3, 34);
  // Both triangles are set, so the matrix stays symmetric while its codes no longer match its
  // edges.
  odd.M(5, 260) = odd.M(260, 5) = 3;
  odd.M(70, 130) = odd.M(130, 70) = 129;
  cases.push_back({"odd conflicts", odd, 34});
  testing::ReferenceMatrix unsymmetric = grown(1500, 4, 34);
  // One triangle only: (270, 9) keeps whatever it held.
  unsymmetric.M(9, 270) = 2;
  cases.push_back({"unsymmetric", unsymmetric, 34});
  testing::ReferenceMatrix stale = grown(1500, 5, 34);
  for (int a = 2; a + 90 <= kN; a += 37) {
    // The common neighbour is still there, but both cells now read as open, so a scan that trusts
    // the code and one that looks at the neighbours could differ.
    if (stale.M(a, a + 90) == 2) stale.M(a, a + 90) = stale.M(a + 90, a) = 0;
  }
  cases.push_back({"stale counts", stale, 34});
  return cases;
}

TEST(AutoCompleteTest, AgreesWithThePlainScanOnLargeMatricesOfEveryKind) {
  for (LargeCase& c : LargeKinds()) {
    SCOPED_TRACE(c.name);
    GraphState state = WithMatrix(c.literal.ToCellMatrix(), c.d);
    ScanHost host;
    ASSERT_EQ(AutoComplete(state, host).end, RunEnd::Finished);
    int placed = 0;
    for (int i = 1; i <= c.literal.n; ++i) {
      for (int j = i + 1; j <= c.literal.n; ++j) {
        // The test reads the matrix as it stands after the earlier placements, because each new
        // edge closes cells further on.
        if (!c.literal.IsVacancy(i, j, c.d)) continue;
        // The edge is tried on a copy, and a refused toggle is dropped together with the copy, so
        // it cannot leave a partly changed matrix behind.
        testing::ReferenceMatrix trial = c.literal;
        if (trial.ToggleEdge(i, j)) c.literal = trial;
        // Counts the vacancies tried, including those whose toggle was refused; it only shows that
        // there was work to compare.
        ++placed;
      }
    }
    EXPECT_GT(placed, 0);
    ASSERT_EQ(state.Matrix, c.literal.ToCellMatrix());
  }
}

TEST(VacanciesTest, AgreesWithTheLiteralTestOnLargeMatricesOfEveryKind) {
  for (LargeCase& c : LargeKinds()) {
    SCOPED_TRACE(c.name);
    std::int32_t expected = 0;
    for (int i = 1; i <= c.literal.n; ++i) {
      // The reference matrix does the test here, so the expected count does not depend on the
      // CellMatrix code being tested.
      for (int j = i + 1; j <= c.literal.n; ++j) expected += c.literal.IsVacancy(i, j, c.d);
    }
    GraphState state = WithMatrix(c.literal.ToCellMatrix(), c.d);
    ScanHost host;
    const VacancyCount result = CountVacancies(state, host);
    ASSERT_EQ(result.run.end, RunEnd::Finished);
    EXPECT_EQ(result.count, expected);
    EXPECT_GT(expected, 0);
  }
}

TEST(VacanciesTest, CountsEveryPairOfAnEmptyMatrix) {
  for (int n : {2, 3, 10, 50, 300}) {
    GraphState state = MakeState(n, 2);
    ScanHost host;
    const VacancyCount result = CountVacancies(state, host);
    EXPECT_EQ(result.run.end, RunEnd::Finished);
    EXPECT_EQ(result.count, n * (n - 1) / 2) << n;
    // The last row has no pair to its right and still yields, so even N = 2 gives two yields for
    // its one pair.
    EXPECT_EQ(host.yields, n) << "one yield a row";
    EXPECT_TRUE(host.progress_values.empty()) << "no progress in the toolbox";
  }
}

TEST(VacanciesTest, FindsNoneInACompleteMooreGraph) {
  GraphState state = WithMatrix(PetersenGraph(), 6);
  ScanHost host;
  const VacancyCount result = CountVacancies(state, host);
  EXPECT_EQ(result.count, 0);
  // All ten vertices have three edges and a diagonal of 6, equal to D, so no row is scanned.
  EXPECT_EQ(host.yields, 0) << "saturated rows are skipped without a yield";
}

TEST(VacanciesTest, AgreesWithOneFullTestPerPairOnEveryKindOfMatrix) {
  for (const testing::MatrixCase& c : testing::MatrixKinds(0)) {
    const std::int32_t expected = LiteralVacancies(c.matrix, c.d);
    GraphState state = WithMatrix(c.matrix, c.d);
    ScanHost host;
    EXPECT_EQ(CountVacancies(state, host).count, expected) << c.name;
  }
}

TEST(VacanciesTest, CountsNormallyWithTheLastVertexSaturatedAndReportsProgressOnRequest) {
  GraphState state = MakeState(6, 4);
  for (int v : {1, 2}) ASSERT_EQ(state.Matrix.ToggleEdge(v, 6), EditResult::Done);
  ScanHost host;
  const VacancyCount result = CountVacancies(state, host, /*report_progress=*/true);
  EXPECT_EQ(result.count, LiteralVacancies(state.Matrix, 4));
  EXPECT_EQ(result.count, 9);  // 15 pairs less 1-2, 3..5 with 6 and the edges
  EXPECT_EQ(host.progress_maximum, 6);
  // There is no 6 in the list: vertex 6 has two edges, which is its limit for D = 4, and a
  // saturated row is skipped without progress. The closing 0 comes all the same.
  EXPECT_EQ(host.progress_values, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

TEST(EdgeFitsOnceAddedTest, AnswersAsTheTrialEdgeWouldWithoutTouchingTheMatrix) {
  std::vector<std::pair<CellMatrix, int>> matrices;
  matrices.emplace_back(RandomExactMatrix(40, 60, 7), 8);
  matrices.emplace_back(RandomExactMatrix(40, 150, 8), 12);
  matrices.emplace_back(RandomAnyMatrix(30, 9, true), 6);
  matrices.emplace_back(RandomAnyMatrix(30, 10, false), 6);
  // Small exact matrices with a few cells spoilt, so that each odd or
  // extreme code meets otherwise clean rows.
  std::mt19937 random(12);
  std::uniform_int_distribution<int> vertex(1, 9);
  // The high codes lie at the edge of the cell range: adding 2 to 253 still gives 255, while 254
  // and 255 would go past it. A 0 can hide an edge or a path.
  static constexpr std::uint8_t kSpoilt[] = {0, 1, 3, 5, 253, 254, 255};
  std::uniform_int_distribution<std::size_t> spoilt(0, std::size(kSpoilt) - 1);
  for (unsigned seed = 0; seed < 400; ++seed) {
    CellMatrix m = RandomExactMatrix(9, 6, 100 + seed);
    // Set writes one cell, so the spoilt matrix may be unsymmetric, and the cell may also lie on
    // the diagonal.
    for (int spoil = 0; spoil < 2; ++spoil)
      m.Set(vertex(random), vertex(random), kSpoilt[spoilt(random)]);
    matrices.emplace_back(std::move(m), 6);
  }
  int tested = 0;
  int failing = 0;
  for (auto& [matrix, d] : matrices) {
    const CellMatrix before = matrix;
    for (int a = 1; a <= matrix.size(); ++a) {
      for (int b = 1; b <= matrix.size(); ++b) {
        if (a == b || matrix(a, b) != 0) continue;
        CellMatrix trial = matrix;
        const bool placed = trial.ToggleEdge(a, b) == EditResult::Done;
        // A refused toggle counts as an edge that does not fit; EdgeFits is asked only after the
        // trial edge is in place.
        const bool expected = placed && trial.EdgeFits(a, b, d);
        EXPECT_EQ(EdgeFitsOnceAdded(matrix, a, b, d), expected) << a << "," << b;
        ++tested;
        failing += expected ? 0 : 1;
      }
    }
    EXPECT_EQ(matrix, before);
  }
  // These limits make sure that enough cells were tried and that both answers occurred; a function
  // with a constant answer could not pass.
  EXPECT_GT(tested, 1000);
  EXPECT_GT(failing, 100);
  EXPECT_LT(failing, tested);
}

TEST(StrongCheckTest, MarksTheOpenCellsWhereAnEdgeWouldNotFit) {
  // A path 1-2-3 and the edge 4-5 on 6 vertices, D = 4 (k = 2).
  GraphState state = MakeState(6, 4);
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {4, 5}}) {
    ASSERT_EQ(state.Matrix.ToggleEdge(a, b), EditResult::Done);
  }
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.SelRows = 6;
  state.SelCols = 6;
  state.TopRow = 0;
  state.LeftCol = 2;  // markers at view positions relative to the origin
  const CellMatrix before = state.Matrix;
  ScanHost host;
  ASSERT_EQ(StrongCheck(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix.RowMajorCells(), before.RowMajorCells());
  EXPECT_TRUE(state.Matrix.KnownSymmetric());

  // Vertex 2 is saturated: every open cell of row and column 2 fails.
  std::vector<ScanHost::Marker> expected;
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      if (r == c || before(r, c) != 0) continue;
      CellMatrix trial = before;
      ASSERT_EQ(trial.ToggleEdge(r, c), EditResult::Done);
      // The view column is c - 2 because LeftCol is 2. The failing cell (2, 4) is expected at (2,
      // 2), and (4, 2) at column 0, left of the visible part, which is still reported.
      if (!trial.EdgeFits(r, c, 4)) {
        expected.push_back({r, c - 2, MarkerShape::Point, Rgb{200, 200, 100}});
      }
    }
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(host.markers, expected);
  EXPECT_EQ(host.progress_maximum, 6);
  // The progress is set at the start of each row to the number of rows done, so it begins with 0,
  // where AutoComplete begins with 1.
  EXPECT_EQ(host.progress_values, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(host.yields, 6);
}

TEST(StrongCheckTest, LeavesAnExactMatrixByteForByte) {
  GraphState state = WithMatrix(RandomExactMatrix(80, 200, 11), 14);
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.SelRows = 80;
  state.SelCols = 80;
  const std::vector<std::uint8_t> before = state.Matrix.RowMajorCells();
  ScanHost host;
  ASSERT_EQ(StrongCheck(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix.RowMajorCells(), before);
  // At least one trial must have failed; otherwise the unchanged matrix would say little about the
  // failing path.
  EXPECT_FALSE(host.markers.empty());
}

TEST(StrongCheckTest, NeverLeavesATrialEdgeBehindOnStaleCounts) {
  // Cell (1, 2) reads open although 1 and 2 share the neighbour 3: adding
  // and removing a trial edge there would not restore the matrix.
  GraphState state = MakeState(4, 4);
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 3), EditResult::Done);
  ASSERT_EQ(state.Matrix.ToggleEdge(2, 3), EditResult::Done);
  state.Matrix.Set(1, 2, 0);
  state.Matrix.Set(2, 1, 0);
  CellMatrix literal = state.Matrix;
  (void)literal.ToggleEdge(1, 2);
  (void)literal.ToggleEdge(1, 2);
  // Confirms that this matrix really tells the two ways apart: a check that toggled the edge in
  // and out would be caught by the comparison below.
  ASSERT_NE(literal, state.Matrix) << "the trial would have changed the matrix";

  state.CursorRow = 1;
  state.CursorCol = 2;
  state.SelRows = 1;
  state.SelCols = 1;
  const CellMatrix before = state.Matrix;
  ScanHost host;
  ASSERT_EQ(StrongCheck(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix, before);
  ASSERT_EQ(host.markers.size(), 1u);  // the edge would close a triangle
  EXPECT_EQ(host.markers[0].view_row, 1);
  EXPECT_EQ(host.markers[0].view_col, 2);
}

TEST(StrongCheckTest, TestsNothingOnTheDiagonalOrAnEmptyOrOutsideRange) {
  // The yields count the rows walked, whether or not a cell in them can be tested. Zero or
  // negative rows give none, three rows with negative columns give 3, and 4 rows from row 9 give
  // 4, although rows 11 and 12 lie outside N = 10.
  const struct {
    const char* name;
    int row, col, rows, cols;
    int yields;
  } cases[] = {
      {"1x1 at (1,1)", 1, 1, 1, 1, 1},
      {"zero rows", 2, 3, 0, 4, 0},
      {"negative rows", 5, 3, -3, 4, 0},
      {"negative columns", 2, 3, 3, -2, 3},
      {"beyond N", 9, 9, 4, 4, 4},
  };
  for (const auto& c : cases) {
    GraphState state = MakeState(10, 2);
    // An open cell in row 1 or 2 now fails the check, so a scan that wrongly tested a cell such as
    // (2, 3) would draw a marker. Cell (9, 10) is tested in the last case but takes an edge at D =
    // 2.
    ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);  // 1 and 2 saturated
    state.CursorRow = static_cast<std::int16_t>(c.row);
    state.CursorCol = static_cast<std::int16_t>(c.col);
    state.SelRows = static_cast<std::int16_t>(c.rows);
    state.SelCols = static_cast<std::int16_t>(c.cols);
    const CellMatrix before = state.Matrix;
    ScanHost host;
    ASSERT_EQ(StrongCheck(state, host).end, RunEnd::Finished) << c.name;
    EXPECT_TRUE(host.markers.empty()) << c.name;
    EXPECT_EQ(host.yields, c.yields) << c.name;
    EXPECT_EQ(state.Matrix, before) << c.name;
  }
}

TEST(DrawMapTest, PaintsOnePixelPerCellInTheMapColours) {
  // 1-2 and 2-3 edges, so 1 and 3 share 2 (a path), a conflict code at
  // (4, 5). The diagonal of a vertex of degree 1 holds 2 and is painted as a
  // path: the codes decide before the diagonal does.
  GraphState state = MakeState(5, 4);
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  ASSERT_EQ(state.Matrix.ToggleEdge(2, 3), EditResult::Done);
  state.Matrix.Set(4, 5, 4);
  state.Matrix.Set(5, 4, 4);
  ScanHost host;
  ASSERT_EQ(DrawMap(state, host).end, RunEnd::Finished);
  EXPECT_EQ(host.clears, 1);
  ASSERT_EQ(host.pixels.size(), 25u);
  EXPECT_EQ(host.yields, 25);
  const Rgb edge{100, 100, 200}, path{100, 200, 100}, black{0, 0, 0}, red{200, 100, 100};
  // Red stands for open cells such as (1, 4) as well as for the conflict at (4, 5). Vertex 2 is
  // black because its diagonal holds 4, which is neither the edge code nor the path code.
  const Rgb expected[5][5] = {
      {path, edge, path, red, red},   {edge, black, edge, red, red},
      {path, edge, path, red, red},   {red, red, red, black, red},
      {red, red, red, red, black},
  };
  // Cell (i, j) is the pixel (i - 1, j - 1), visited i first.
  for (std::size_t p = 0; p < host.pixels.size(); ++p) {
    // Pixel number 7, for example, is i = 2 and j = 3, the edge 2-3, painted at x = 1 and y = 2.
    const int i = static_cast<int>(p / 5) + 1;
    const int j = static_cast<int>(p % 5) + 1;
    EXPECT_EQ(host.pixels[p].x, i - 1);
    EXPECT_EQ(host.pixels[p].y, j - 1);
    EXPECT_EQ(host.pixels[p].colour, expected[i - 1][j - 1]) << i << "," << j;
  }
}

TEST(DrawMapTest, PaintsAnEmptyMatrixBlackOnTheDiagonalAndRedElsewhere) {
  GraphState state = MakeState(40, 12);
  ScanHost host;
  ASSERT_EQ(DrawMap(state, host).end, RunEnd::Finished);
  ASSERT_EQ(host.pixels.size(), 1600u);
  for (const auto& pixel : host.pixels) {
    const Rgb expected = pixel.x == pixel.y ? Rgb{0, 0, 0} : Rgb{200, 100, 100};
    EXPECT_EQ(pixel.colour, expected);
  }
}

TEST(LongProcedureTest, EveryScanIsRefusedWhileAnotherRuns) {
  GraphState state = MakeState(10, 6);
  // The selection covers the whole matrix, so StrongCheck would have rows to yield on if it were
  // not refused.
  state.SelRows = 10;
  state.SelCols = 10;
  LongProcedureGuard running(state, "Random Fill");
  ASSERT_TRUE(running.acquired());
  const CellMatrix before = state.Matrix;
  ScanHost host;
  const RunResult results[] = {AutoComplete(state, host), CountVacancies(state, host).run,
                               StrongCheck(state, host), DrawMap(state, host)};
  for (const RunResult& result : results) {
    EXPECT_EQ(result.end, RunEnd::Refused);
    EXPECT_EQ(result.refusal, "Please wait: Random Fill is still running.");
  }
  EXPECT_EQ(state.Matrix, before);
  EXPECT_EQ(host.yields, 0);
  EXPECT_TRUE(host.progress_values.empty());
  EXPECT_EQ(host.clears, 0);
  // A refused scan must not clear or replace the name of the procedure that is running.
  EXPECT_EQ(state.RunningProcedure, "Random Fill");
}

TEST(LongProcedureTest, EveryScanStopsAtTheFirstYieldThatSaysClosing) {
  GraphState state = MakeState(30, 10);
  state.SelRows = 30;
  state.SelCols = 30;
  ScanHost host;
  host.closing = true;
  // The four runs share one state, so each must release it when it stops; otherwise the next would
  // be refused instead of stopped.
  EXPECT_EQ(AutoComplete(state, host).end, RunEnd::Stopped);
  EXPECT_EQ(CountVacancies(state, host).run.end, RunEnd::Stopped);
  EXPECT_EQ(StrongCheck(state, host).end, RunEnd::Stopped);
  EXPECT_EQ(DrawMap(state, host).end, RunEnd::Stopped);
  // One yield for each scan. Row 1 is saturated by the AutoComplete run, with five edges for D =
  // 10, so CountVacancies passes over it and makes its only yield at a later row.
  EXPECT_EQ(host.yields, 4);
  // DrawMap yields after each pixel, so the first one is painted before it learns that the program
  // is closing.
  EXPECT_EQ(host.pixels.size(), 1u);
  EXPECT_FALSE(state.Busy());
}

}  // namespace
}  // namespace kelvora
