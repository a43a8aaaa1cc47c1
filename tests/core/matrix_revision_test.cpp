#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/cell_matrix.h"

namespace kelvora {
namespace {

// A path 1-2-3 and an isolated 4 on five vertices; (4, 5) holds a code one
// step below the byte's end, so an edge that raises it is refused.
CellMatrix Start() {
  CellMatrix matrix(5);
  EXPECT_EQ(matrix.ToggleEdge(1, 2), EditResult::Done);
  EXPECT_EQ(matrix.ToggleEdge(2, 3), EditResult::Done);
  matrix.Set(3, 5, 254);
  matrix.Set(5, 3, 254);
  return matrix;
}

TEST(MatrixRevisionTest, ChangesWithEveryEditAndOnlyThen) {
  const struct {
    const char* name;
    std::function<void(CellMatrix&)> edit;
    bool changes;
  } cases[] = {
      {"add an edge", [](CellMatrix& m) { (void)m.ToggleEdge(1, 4); }, true},
      {"remove an edge", [](CellMatrix& m) { (void)m.ToggleEdge(1, 2); }, true},
      {"toggle a diagonal cell", [](CellMatrix& m) { (void)m.ToggleEdge(2, 2); }, false},
      {"a refused toggle", [](CellMatrix& m) { (void)m.ToggleEdge(2, 5); }, false},
      {"a vertex outside", [](CellMatrix& m) { (void)m.ToggleEdge(1, 6); }, false},
      {"set a new code", [](CellMatrix& m) { m.Set(4, 5, 2); }, true},
      {"set the same code", [](CellMatrix& m) { m.Set(1, 2, 1); }, false},
      {"clear", [](CellMatrix& m) { m.Clear(); }, true},
      {"rebuild", [](CellMatrix& m) { (void)m.RebuildPathCounts(); }, true},
      {"swap two rows", [](CellMatrix& m) { (void)m.SwapRows(1, 3); }, true},
      {"swap a row with itself", [](CellMatrix& m) { (void)m.SwapRows(2, 2); }, false},
      {"swap two columns", [](CellMatrix& m) { (void)m.SwapColumns(1, 2); }, true},
  };
  for (const auto& test : cases) {
    CellMatrix matrix = Start();
    const CellMatrix before = matrix;
    EXPECT_EQ(matrix.Revision(), before.Revision()) << test.name << ": a copy shares it";
    test.edit(matrix);
    EXPECT_EQ(matrix.Revision() != before.Revision(), test.changes) << test.name;
    EXPECT_EQ(matrix != before, test.changes) << test.name;
  }
}

TEST(MatrixRevisionTest, DiffersBetweenMatricesWithTheSameHistory) {
  // Two matrices built the same way are different objects: a procedure that
  // kept what it read from one must not take the other for it.
  const CellMatrix first = Start();
  const CellMatrix second = Start();
  EXPECT_NE(first.Revision(), second.Revision());
}

}  // namespace
}  // namespace kelvora
