#include "permutation/permutation_placement.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/permutation/plain_placement.h"

namespace kelvora {
namespace {

using testing::AllPermutations;
using testing::PlainFirstFitting;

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

CellMatrix WithEdges(int n, const std::vector<std::pair<int, int>>& edges) {
  CellMatrix matrix(n);
  for (const auto& [a, b] : edges) EXPECT_EQ(matrix.ToggleEdge(a, b), EditResult::Done);
  return matrix;
}

// The kinds of matrix a placement may meet: graphs under construction with
// exact counts, and matrices from hand-made files with any codes, stale
// counts, odd diagonals, codes near 255 and no symmetry.
enum class Kind { Graph, Codes, SymmetricCodes };

CellMatrix RandomMatrix(Kind kind, int n, std::mt19937& random) {
  CellMatrix matrix(n);
  std::uniform_int_distribution<int> vertex(1, n);
  if (kind == Kind::Graph) {
    const int edges = std::uniform_int_distribution<int>(0, 2 * n)(random);
    for (int e = 0; e < edges; ++e) {
      const int a = vertex(random);
      const int b = vertex(random);
      if (a != b && matrix(a, b) == 0) (void)matrix.ToggleEdge(a, b);
    }
    return matrix;
  }
  const std::uint8_t codes[] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 252, 254, 255};
  std::uniform_int_distribution<std::size_t> code(0, std::size(codes) - 1);
  const int cells = std::uniform_int_distribution<int>(0, n * n / 3)(random);
  for (int k = 0; k < cells; ++k) {
    const int r = vertex(random);
    const int c = vertex(random);
    const std::uint8_t value = codes[code(random)];
    matrix.Set(r, c, value);
    if (kind == Kind::SymmetricCodes) matrix.Set(c, r, value);
  }
  if (kind == Kind::SymmetricCodes) matrix.RecheckSymmetry();
  return matrix;
}

PermutationTable RandomTable(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
      return AllPermutations(5);
    case 1:
      return AllPermutations(3);
    case 2: {
      // A malformed file: entries 0, repeated or past the block.
      const int length = std::uniform_int_distribution<int>(1, 6)(random);
      PermutationTable table(20, length);
      for (int p = 1; p <= 20; ++p) {
        for (int i = 1; i <= length; ++i) {
          table.Set(p, i,
                    static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 9)(random)));
        }
      }
      return table;
    }
    default: {
      // A few shuffled permutations of seven.
      PermutationTable table(8, 7);
      std::vector<int> entries = {1, 2, 3, 4, 5, 6, 7};
      for (int p = 1; p <= 8; ++p) {
        std::shuffle(entries.begin(), entries.end(), random);
        for (int i = 1; i <= 7; ++i)
          table.Set(p, i, static_cast<std::uint8_t>(entries[static_cast<std::size_t>(i - 1)]));
      }
      return table;
    }
  }
}

// The placer against the step-by-step placement on every kind of matrix,
// block near and on the diagonal, inside, across and outside the edge of
// the matrix: the same answer, every byte the same and the same edits
// refused by the cell codes, block after block.
TEST(PermutationPlacementTest, PlacerLeavesExactlyWhatPlacingOneByOneLeaves) {
  std::mt19937 random(20261222);
  int placed = 0;
  int refused = 0;
  std::int64_t edits_refused = 0;
  for (Kind kind : {Kind::Graph, Kind::Codes, Kind::SymmetricCodes}) {
    for (int round = 0; round < 40; ++round) {
      const int n = std::uniform_int_distribution<int>(8, 40)(random);
      const int double_degree = std::uniform_int_distribution<int>(2, 16)(random);
      CellMatrix fast = RandomMatrix(kind, n, random);
      CellMatrix plain = fast;
      PermutationPlacer placer(RandomTable(random));
      RefusedEdits fast_refused;
      RefusedEdits plain_refused;
      std::uniform_int_distribution<int> offset(-2, n);
      for (int block = 0; block < 75; ++block) {
        const int r = offset(random);
        // Half the blocks lie apart from the diagonal by at least the length.
        const int c = block % 2 == 0 ? offset(random) : r + placer.Table().Length() + block % 7;
        const int expected =
            PlainFirstFitting(plain, double_degree, placer.Table(), r, c, &plain_refused);
        ASSERT_EQ(placer.PlaceFirstFitting(fast, double_degree, r, c, &fast_refused), expected)
            << "kind " << static_cast<int>(kind) << " round " << round << " block " << r << ","
            << c;
        ASSERT_TRUE(fast == plain) << "kind " << static_cast<int>(kind) << " round " << round
                                   << " block " << r << "," << c;
        ASSERT_EQ(fast_refused.count(), plain_refused.count());
        (expected > 0 ? placed : refused) += 1;
      }
      edits_refused += plain_refused.count();
      if (!plain_refused.empty()) {
        EXPECT_EQ(fast_refused.first_row(), plain_refused.first_row());
        EXPECT_EQ(fast_refused.first_col(), plain_refused.first_col());
      }
    }
  }
  // Both outcomes were exercised many times.
  EXPECT_GT(placed, 100);
  EXPECT_GT(refused, 1000);
  EXPECT_GT(edits_refused, 10) << "edits the cell codes refused";
}

TEST(PermutationPlacementTest, AFailingEdgeLeavesEveryCountAsItWas) {
  // Vertices 3 and 13 are at distance three (3-17-18-13), so the edge 3-13
  // closes a 4-cycle; the edges at 1 and 2 before it raise path counts of
  // rows 11, 12, 16 and 19 that must fall back.
  const CellMatrix start = WithEdges(20, {{1, 16}, {2, 19}, {3, 17}, {17, 18}, {18, 13}});
  const PermutationTable table = TableOf({{1, 2, 3, 4, 5}, {2, 1, 4, 5, 3}});
  CellMatrix matrix = start;
  EXPECT_FALSE(PlacePermutation(matrix, 8, table, 0, 10, 1));
  EXPECT_TRUE(matrix == start);

  PermutationPlacer placer(table);
  EXPECT_EQ(placer.PlaceFirstFitting(matrix, 8, 0, 10), 2) << "the first that fits";
  CellMatrix expected = start;
  for (const auto& [a, b] : {std::pair{1, 12}, {2, 11}, {3, 14}, {4, 15}, {5, 13}})
    ASSERT_EQ(expected.ToggleEdge(a, b), EditResult::Done);
  EXPECT_TRUE(matrix == expected);
}

TEST(PermutationPlacementTest, ATriangleInADiagonalBlockIsTakenBackExactly) {
  // 2 3 1 on the diagonal names the edges 1-2, 2-3 and 3-1: the third
  // closes a triangle. Removing the edges again in the order they were
  // placed would meet a cell coded 3 and add an edge there instead.
  const CellMatrix start = WithEdges(12, {{1, 7}, {3, 9}, {2, 10}});
  CellMatrix matrix = start;
  EXPECT_FALSE(PlacePermutation(matrix, 10, TableOf({{2, 3, 1, 4}}), 0, 0, 1));
  EXPECT_TRUE(matrix == start);
  EXPECT_TRUE(matrix.KnownSymmetric());
}

TEST(PermutationPlacementTest, AnEdgeNamedTwiceInADiagonalBlockStays) {
  // 2 1 4 3 5 on the diagonal names 1-2 and 3-4 twice each, and the
  // diagonal cell (5, 5), which holds no edge.
  CellMatrix matrix(10);
  EXPECT_TRUE(PlacePermutation(matrix, 6, TableOf({{2, 1, 4, 3, 5}}), 0, 0, 1));
  EXPECT_TRUE(matrix == WithEdges(10, {{1, 2}, {3, 4}}));
}

struct RefusedCase {
  const char* name;
  std::vector<int> entries;
  int row_offset;
  int col_offset;
};

TEST(PermutationPlacementTest, RefusedPlacementsChangeNothing) {
  // Vertices 6 and 8 share the neighbour 7: (6, 8) is a path cell.
  const CellMatrix start = WithEdges(20, {{1, 12}, {6, 7}, {7, 8}});
  const RefusedCase cases[] = {
      {"a target holds an edge", {2, 1, 3, 4, 5}, 0, 10},
      {"a target is a path cell", {1, 2, 3, 4, 5}, 5, 7},
      {"rows past N", {1, 2, 3, 4, 5}, 17, 0},
      {"columns past N", {1, 2, 3, 4, 5}, 0, 16},
      {"an entry past N", {1, 2, 3, 4, 15}, 0, 10},
      {"entry 0 at column offset 0", {0, 2, 3, 4, 5}, 10, 0},
      {"negative offset", {1, 2, 3, 4, 5}, -1, 10},
  };
  for (const RefusedCase& c : cases) {
    CellMatrix matrix = start;
    const PermutationTable table = TableOf({c.entries});
    EXPECT_FALSE(PlacePermutation(matrix, 10, table, c.row_offset, c.col_offset, 1)) << c.name;
    EXPECT_TRUE(matrix == start) << c.name;
    PermutationPlacer placer(table);
    EXPECT_EQ(placer.PlaceFirstFitting(matrix, 10, c.row_offset, c.col_offset), 0) << c.name;
    EXPECT_TRUE(matrix == start) << c.name;
  }
  CellMatrix matrix = start;
  EXPECT_FALSE(PlacePermutation(matrix, 10, TableOf({{1, 2}}), 0, 10, 2)) << "no permutation 2";
  EXPECT_FALSE(PlacePermutation(matrix, 10, PermutationTable(), 0, 10, 1)) << "no table";
  EXPECT_TRUE(matrix == start);
}

}  // namespace
}  // namespace kelvora
