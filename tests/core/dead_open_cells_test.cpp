#include "core/dead_open_cells.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/core/reference_matrix.h"
#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::RandomExactMatrix;

TEST(DeadOpenCellTest, MarksOpenCellsThatAreNoVacancy) {
  // Edges 1-2 and 2-3 on 6 vertices, D = 4: vertex 2 is saturated.
  CellMatrix m(6);
  ASSERT_EQ(m.ToggleEdge(1, 2), EditResult::Done);
  ASSERT_EQ(m.ToggleEdge(2, 3), EditResult::Done);
  ASSERT_EQ(m.ToggleEdge(4, 5), EditResult::Done);
  const struct {
    int row, col;
    bool dead;
  } cases[] = {
      {2, 4, true},   // saturated endpoint
      {6, 2, true},   // either side
      {1, 4, false},  // fits
      {1, 5, false},  // fits
      {3, 6, false},  // fits
      {1, 3, false},  // a path cell is not open
      {1, 2, false},  // an edge cell is not open
      {4, 4, false},  // the diagonal never
      {0, 3, false},  // outside the matrix
      {3, 7, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDeadOpenCell(m, 4, c.row, c.col), c.dead) << c.row << "," << c.col;
  }
  // 1 - 4 - 5: an edge 1-5 is fine, but after 1-4 an edge 3-4 would close
  // the 4-cycle 3-2-1-4.
  ASSERT_EQ(m.ToggleEdge(1, 4), EditResult::Done);
  EXPECT_TRUE(IsDeadOpenCell(m, 6, 3, 4));
  EXPECT_FALSE(IsDeadOpenCell(m, 6, 3, 6));
}

TEST(DeadOpenCellMapTest, AgreesWithTheCellTestOnEveryKindOfMatrix) {
  for (const testing::MatrixCase& c : testing::MatrixKinds(20)) {
    const int n = c.matrix.size();
    int dead = 0;
    const DeadOpenCellMap whole(c.matrix, c.d, 1, n, 1, n);
    for (int r = 1; r <= n; ++r) {
      for (int col = 1; col <= n; ++col) {
        const bool expected = IsDeadOpenCell(c.matrix, c.d, r, col);
        ASSERT_EQ(whole.IsDead(r, col), expected) << c.name << " " << r << "," << col;
        dead += expected ? 1 : 0;
      }
    }
    if (std::string(c.name) != "empty") {
      EXPECT_GT(dead, 0) << c.name;
    }
    // A window of the block: the same answers inside, none outside.
    const DeadOpenCellMap window(c.matrix, c.d, 11, 30, 25, 40);
    for (int r = 1; r <= n; ++r) {
      for (int col = 1; col <= n; ++col) {
        const bool inside = r >= 11 && r < 41 && col >= 25 && col < 65;
        ASSERT_EQ(window.IsDead(r, col), inside && whole.IsDead(r, col))
            << c.name << " " << r << "," << col;
      }
    }
  }
}

TEST(DeadOpenCellMapTest, FollowsTheViewWindowAndClipsToTheMatrix) {
  GraphState state;
  Host host;
  ASSERT_TRUE(InstallMatrix(state, host, RandomExactMatrix(60, 120, 31), 8));
  state.TopRow = 40;
  state.LeftCol = 5;
  state.VisibleRows = 30;  // reaches past N
  state.VisibleCols = 20;
  const DeadOpenCellMap view = DeadOpenCellMap::ForView(state);
  int dead = 0;
  for (int r = 0; r <= 61; ++r) {
    for (int c = 0; c <= 61; ++c) {
      const bool inside = r >= 41 && r <= 60 && c >= 6 && c <= 25;
      const bool expected = inside && IsDeadOpenCell(state, r, c);
      EXPECT_EQ(view.IsDead(r, c), expected) << r << "," << c;
      dead += expected ? 1 : 0;
    }
  }
  EXPECT_GT(dead, 0);
  EXPECT_FALSE(DeadOpenCellMap().IsDead(1, 1));
}

// Windows across the word and block boundaries of the bit rows, on large
// matrices of each kind, against the literal vacancy test cell by cell.
TEST(DeadOpenCellMapTest, AgreesWithTheLiteralTestAcrossBlocks) {
  constexpr int kN = 300;
  struct Case {
    const char* name;
    int edges;  // edges added on vacancies
    int spoil;  // 0 none, 1 a second common neighbour (code 4), 2 odd codes, 3 unsymmetric
  };
  const Case cases[] = {
      {"exact", 1500, 0}, {"exact, saturating", 4000, 0}, {"even conflicts", 1500, 1},
      {"odd codes", 1500, 2}, {"unsymmetric", 1500, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int d = 24;
    std::mt19937 random(77);
    std::uniform_int_distribution<int> vertex(1, kN);
    testing::ReferenceMatrix literal(kN);
    for (int e = 0; e < c.edges; ++e) {
      const int a = vertex(random);
      const int b = vertex(random);
      if (literal.IsVacancy(a, b, d)) {
        ASSERT_TRUE(literal.ToggleEdge(a, b));
      }
    }
    for (int k = 0; k < 40 && c.spoil != 0; ++k) {
      const int a = vertex(random);
      const int b = vertex(random);
      if (a == b) continue;
      if (c.spoil == 1 && literal.M(a, b) == 0) {
        ASSERT_TRUE(literal.ToggleEdge(a, b));
      }
      if (c.spoil == 2) literal.M(a, b) = literal.M(b, a) = static_cast<std::uint8_t>(3 + 2 * k);
      if (c.spoil == 3) literal.M(a, b) = static_cast<std::uint8_t>(k % 3);
    }
    const CellMatrix matrix = literal.ToCellMatrix();
    const DeadOpenCellMap map(matrix, d, 190, 100, 230, 71);
    int dead = 0;
    for (int r = 190; r < 290; ++r) {
      for (int col = 230; col <= 300; ++col) {
        const bool expected = r != col && literal.M(r, col) == 0 && !literal.IsVacancy(r, col, d);
        ASSERT_EQ(map.IsDead(r, col), expected) << r << "," << col;
        dead += expected ? 1 : 0;
      }
    }
    EXPECT_GT(dead, 0);
  }
}

}  // namespace
}  // namespace kelvora
