#include "core/cell_matrix.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "tests/core/reference_matrix.h"

namespace kelvora {
namespace {

using testing::ReferenceMatrix;

// The Petersen graph: outer 5-cycle 1..5, spokes i - i+5, inner pentagram.
std::vector<std::pair<int, int>> PetersenEdges() {
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < 5; ++i) {
    edges.emplace_back(1 + i, 1 + (i + 1) % 5);
    edges.emplace_back(1 + i, 6 + i);
    edges.emplace_back(6 + i, 6 + (i + 2) % 5);
  }
  return edges;
}

CellMatrix Build(int n, const std::vector<std::pair<int, int>>& edges) {
  CellMatrix matrix(n);
  for (auto [a, b] : edges) EXPECT_EQ(matrix.ToggleEdge(a, b), EditResult::Done);
  return matrix;
}

TEST(CellMatrixTest, PetersenGraphHasTheMooreCodes) {
  const CellMatrix matrix = Build(10, PetersenEdges());
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(matrix(r, r), 6) << r;
    for (int c = 1; c <= 10; ++c) {
      if (c != r) {
        EXPECT_TRUE(matrix(r, c) == 1 || matrix(r, c) == 2) << r << "," << c;
      }
    }
  }
  EXPECT_TRUE(matrix.KnownSymmetric());
}

TEST(CellMatrixTest, AddingAnEdgeRaisesDiagonalsAndPaths) {
  // 1-2 and 1-3 exist; then add 2-4 ... check the cells named in the rules.
  CellMatrix matrix = Build(6, {{1, 2}, {1, 3}});
  ASSERT_EQ(matrix(2, 3), 2);  // path 2-1-3
  ASSERT_EQ(matrix.ToggleEdge(1, 4), EditResult::Done);
  EXPECT_EQ(matrix(1, 1), 6);
  EXPECT_EQ(matrix(4, 4), 2);
  EXPECT_EQ(matrix(4, 2), 2);  // open turned path
  EXPECT_EQ(matrix(2, 4), 2);
  EXPECT_EQ(matrix(4, 3), 2);
  // A second common neighbour of 2 and 3 makes the path cell a conflict 4.
  ASSERT_EQ(matrix.ToggleEdge(5, 2), EditResult::Done);
  ASSERT_EQ(matrix.ToggleEdge(5, 3), EditResult::Done);
  EXPECT_EQ(matrix(2, 3), 4);
  EXPECT_EQ(matrix(3, 2), 4);
}

TEST(CellMatrixTest, RemovingRestoresEveryByte) {
  CellMatrix matrix = Build(10, PetersenEdges());
  ASSERT_EQ(matrix.ToggleEdge(1, 2), EditResult::Done);  // remove an edge
  EXPECT_EQ(matrix(1, 2), 0);
  EXPECT_EQ(matrix(2, 1), 0);
  EXPECT_EQ(matrix(1, 1), 4);
  EXPECT_EQ(matrix(2, 2), 4);
  const CellMatrix before = matrix;
  // Find an open cell and toggle twice.
  int a = 0;
  int b = 0;
  for (int r = 1; r <= 10 && a == 0; ++r)
    for (int c = r + 1; c <= 10; ++c)
      if (matrix(r, c) == 0) {
        a = r;
        b = c;
        break;
      }
  ASSERT_NE(a, 0);
  ASSERT_EQ(matrix.ToggleEdge(a, b), EditResult::Done);
  EXPECT_NE(matrix, before);
  ASSERT_EQ(matrix.ToggleEdge(a, b), EditResult::Done);
  EXPECT_EQ(matrix, before);
}

TEST(CellMatrixTest, ToggleOnAPathCellOverwritesTheCount) {
  CellMatrix matrix = Build(4, {{1, 2}, {2, 3}});
  ASSERT_EQ(matrix(1, 3), 2);
  ASSERT_EQ(matrix.ToggleEdge(1, 3), EditResult::Done);
  EXPECT_EQ(matrix(1, 3), 1);
  EXPECT_EQ(matrix(3, 1), 1);
}

TEST(CellMatrixTest, DiagonalAndOutOfRangeLeaveTheMatrixAlone) {
  CellMatrix matrix = Build(5, {{1, 2}});
  const CellMatrix before = matrix;
  EXPECT_EQ(matrix.ToggleEdge(3, 3), EditResult::Done);
  EXPECT_EQ(matrix.ToggleEdge(1, 1), EditResult::Done);
  for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 6}, {-3, 2}, {6, 6}}) {
    EXPECT_EQ(matrix.ToggleEdge(a, b), EditResult::VertexOutOfRange) << a << "," << b;
    EXPECT_EQ(matrix.SwapRows(a, b), EditResult::VertexOutOfRange);
    EXPECT_EQ(matrix.SwapColumns(a, b), EditResult::VertexOutOfRange);
    EXPECT_FALSE(matrix.IsVacancy(a, b, 4));
    EXPECT_FALSE(matrix.EdgeFits(a, b, 4));
  }
  EXPECT_EQ(matrix, before);
}

TEST(CellMatrixTest, CodesThatWouldLeaveAByteAreRefused) {
  // Underflow: remove 1-2 where the stale count of (2,3) is 1 below what
  // the removal subtracts.
  {
    CellMatrix matrix(3);
    matrix.Set(1, 2, 1);
    matrix.Set(2, 1, 1);
    matrix.Set(1, 3, 1);
    matrix.Set(3, 1, 1);
    matrix.Set(2, 3, 1);  // should be at least 2 with edge 1-3 and 1-2
    const CellMatrix before = matrix;
    EXPECT_EQ(matrix.ToggleEdge(1, 2), EditResult::CodeOutOfRange);
    EXPECT_EQ(matrix, before);
  }
  // Overflow: a diagonal at 254 cannot grow.
  {
    CellMatrix matrix(3);
    matrix.Set(1, 1, 254);
    const CellMatrix before = matrix;
    EXPECT_EQ(matrix.ToggleEdge(1, 2), EditResult::CodeOutOfRange);
    EXPECT_EQ(matrix, before);
  }
  // Overflow in an ordinary column: (2,3) at 255 with 1-3 an edge.
  {
    CellMatrix matrix(3);
    matrix.Set(1, 3, 1);
    matrix.Set(3, 1, 1);
    matrix.Set(2, 3, 255);
    matrix.Set(3, 2, 255);
    const CellMatrix before = matrix;
    EXPECT_EQ(matrix.ToggleEdge(1, 2), EditResult::CodeOutOfRange);
    EXPECT_EQ(matrix, before);
  }
}

TEST(CellMatrixTest, IsVacancyAndEdgeFitsFollowTheirRules) {
  // 1-2, 2-3: (1,3) is a path cell; 4 is isolated.
  CellMatrix matrix = Build(6, {{1, 2}, {2, 3}});
  EXPECT_TRUE(matrix.IsVacancy(1, 4, 4));
  EXPECT_FALSE(matrix.IsVacancy(1, 3, 4));  // not open
  EXPECT_FALSE(matrix.IsVacancy(4, 4, 4));  // diagonal, even isolated
  EXPECT_FALSE(matrix.IsVacancy(2, 4, 4));  // 2 saturated at D = 4
  EXPECT_TRUE(matrix.IsVacancy(2, 4, 6));
  // 3-4 exists: 1 and 4 see codes 2 (1,3) and 1 (4,3): a 4-cycle 1-2-3-4.
  ASSERT_EQ(matrix.ToggleEdge(3, 4), EditResult::Done);
  EXPECT_FALSE(matrix.IsVacancy(1, 4, 6));
  // A diagonal above D passes the inequality tests.
  CellMatrix high(4);
  high.Set(1, 1, 10);
  EXPECT_TRUE(high.IsVacancy(1, 2, 4));
  // Codes 1 and 4 in one column multiply to 4: no refusal.
  CellMatrix product(4);
  product.Set(1, 3, 1);
  product.Set(2, 3, 4);
  EXPECT_TRUE(product.IsVacancy(1, 2, 8));
  // 8-bit product: 129 * 2 = 258 wraps to 2 and refuses.
  CellMatrix wrap(4);
  wrap.Set(1, 3, 129);
  wrap.Set(2, 3, 2);
  EXPECT_FALSE(wrap.IsVacancy(1, 2, 8));

  // EdgeFits ignores each row's own diagonal and accepts 0, 1 and 2.
  CellMatrix fits(4);
  fits.Set(1, 1, 6);
  fits.Set(1, 2, 2);
  fits.Set(2, 3, 1);
  EXPECT_TRUE(fits.EdgeFits(1, 2, 6));
  EXPECT_FALSE(fits.EdgeFits(1, 2, 5));  // diagonal above D
  fits.Set(2, 4, 3);
  EXPECT_FALSE(fits.EdgeFits(1, 2, 6));
  EXPECT_TRUE(fits.EdgeFits(1, 3, 6));
  // The other row's diagonal counts as an ordinary cell of this row.
  fits.Set(3, 1, 4);
  EXPECT_FALSE(fits.EdgeFits(1, 3, 6));
}

TEST(CellMatrixTest, SwapsExchangeRowsAndColumns) {
  CellMatrix matrix = Build(6, {{1, 2}, {2, 3}, {4, 5}});
  const CellMatrix before = matrix;
  ASSERT_EQ(matrix.SwapRows(2, 2), EditResult::Done);
  ASSERT_EQ(matrix.SwapColumns(4, 4), EditResult::Done);
  EXPECT_EQ(matrix, before);
  ASSERT_EQ(matrix.SwapRows(2, 5), EditResult::Done);
  EXPECT_FALSE(matrix.KnownSymmetric());
  EXPECT_EQ(matrix(5, 1), 1);
  EXPECT_EQ(matrix(2, 4), 1);
  ASSERT_EQ(matrix.SwapColumns(5, 2), EditResult::Done);
  EXPECT_TRUE(matrix.KnownSymmetric());
  // The relabelled graph: 1-5, 5-3, 4-2.
  EXPECT_EQ(matrix, Build(6, {{1, 5}, {5, 3}, {4, 2}}));
}

TEST(CellMatrixTest, RebuildOfAnEdgeListMatchesToggling) {
  const CellMatrix toggled = Build(10, PetersenEdges());
  CellMatrix listed(10);
  for (auto [a, b] : PetersenEdges()) {
    listed.Set(a, b, 1);
    listed.Set(b, a, 1);
  }
  listed.Set(3, 7, 5);  // junk that is not an edge is cleared
  ASSERT_EQ(listed.RebuildPathCounts(), EditResult::Done);
  EXPECT_EQ(listed, toggled);
  EXPECT_TRUE(listed.KnownSymmetric());
}

TEST(CellMatrixTest, RebuildRefusesCountsBeyondAByte) {
  // 130 common neighbours of 1 and 2: the count 260 does not fit.
  CellMatrix matrix(140);
  for (int k = 3; k <= 132; ++k) {
    matrix.Set(1, k, 1);
    matrix.Set(k, 2, 1);
  }
  const CellMatrix before = matrix;
  EXPECT_EQ(matrix.RebuildPathCounts(), EditResult::CodeOutOfRange);
  EXPECT_EQ(matrix, before);
}

// Random matrices of every kind, compared step by step with the literal
// procedures: the fast paths must give the same bytes.
class ReferenceEquivalenceTest : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceEquivalenceTest, OperationsAgreeWithTheLiteralSteps) {
  std::mt19937 random(static_cast<unsigned>(GetParam()));
  const int n = 3 + static_cast<int>(random() % 14);
  ReferenceMatrix reference(n);
  // Start from junk (stale counts, triangles, asymmetry) in half the runs.
  if (GetParam() % 2 == 0) {
    for (auto& cell : reference.block) {
      const unsigned pick = random() % 8;
      cell = static_cast<std::uint8_t>(pick < 6 ? pick : 253 + pick - 6);
    }
  }
  CellMatrix fast = reference.ToCellMatrix();
  std::uniform_int_distribution<int> vertex(1, n);
  for (int step = 0; step < 300; ++step) {
    const int a = vertex(random);
    const int b = vertex(random);
    const int what = static_cast<int>(random() % 10);
    if (what < 7) {
      ReferenceMatrix trial = reference;
      const bool in_range = trial.ToggleEdge(a, b);
      // The fast version refuses exactly the edits whose steps would wrap,
      // and a refusal leaves the bytes alone.
      ASSERT_EQ(fast.ToggleEdge(a, b), in_range ? EditResult::Done : EditResult::CodeOutOfRange);
      if (in_range) reference = trial;
    } else if (what == 7) {
      reference.SwapRows(a, b);
      ASSERT_EQ(fast.SwapRows(a, b), EditResult::Done);
    } else if (what == 8) {
      reference.SwapColumns(a, b);
      ASSERT_EQ(fast.SwapColumns(a, b), EditResult::Done);
    } else {
      ReferenceMatrix trial = reference;
      const bool in_range = trial.RebuildPathCounts();
      ASSERT_EQ(fast.RebuildPathCounts(),
                in_range ? EditResult::Done : EditResult::CodeOutOfRange);
      if (in_range) reference = trial;
    }
    ASSERT_EQ(fast, reference.ToCellMatrix()) << "step " << step << " op " << what << " " << a
                                              << "," << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceEquivalenceTest, ::testing::Range(1, 41));

TEST(CellMatrixTest, ColumnMajorRoundTrip) {
  CellMatrix matrix(3);
  matrix.Set(1, 2, 7);  // unsymmetric
  const std::vector<std::uint8_t> bytes = matrix.ToColumnMajor();
  EXPECT_EQ(bytes[1 * 3 + 0], 7);  // column 2, row 1
  const CellMatrix back = CellMatrix::FromColumnMajor(3, bytes.data());
  EXPECT_EQ(back, matrix);
  EXPECT_FALSE(back.KnownSymmetric());
}

}  // namespace
}  // namespace kelvora
