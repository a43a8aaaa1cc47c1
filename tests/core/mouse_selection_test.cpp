#include "mainwindow/mouse_selection.h"

#include <gtest/gtest.h>

#include "tests/core/recording_host.h"
#include "view/view_geometry.h"

namespace kelvora {
namespace {

// A 50-vertex matrix in a view of 20 x 15 cells of 10 pixels, scrolled to
// rows 6.. and columns 11..
class MouseSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitMatrix(state, host, 50, 14));
    state.CellSize = 10;
    ApplyViewExtent(state, ComputeViewExtent(205, 153, 10, 50));
    state.TopRow = 5;
    state.LeftCol = 10;
  }
  void PointAt(double x, double y) { SetMouseCell(state, x, y, state.LeftCol, state.TopRow); }
  void Press(double x, double y, PointerButton button = PointerButton::Left) {
    PointAt(x, y);
    StartSelection(state);
    anchored = PlaceAnchor(state, button);
  }

  GraphState state;
  testing::RecordingHost host;
  bool anchored = false;
};

TEST_F(MouseSelectionTest, DragUpAndLeftGivesNegativeExtents) {
  ASSERT_EQ(state.VisibleCols, 20);
  ASSERT_EQ(state.VisibleRows, 15);
  Press(45, 45);  // view cell (5, 5): matrix (10, 15)
  ASSERT_TRUE(anchored);
  EXPECT_EQ(state.CursorRow, 10);
  EXPECT_EQ(state.CursorCol, 15);
  EXPECT_FALSE(state.SelectionVisible);
  const struct {
    double x, y;
    int rows, cols;
    bool changed;
  } steps[] = {
      {45, 45, 1, 1, false},                           // still on the anchor
      {15, 25, -3, -4, true},                          // matrix (8, 12)
      {15, 25, -3, -4, false}, {45, 35, -2, 1, true},  // one row up
      {45, 45, 1, 1, true},                            // back onto the anchor
      {99, 99, 6, 6, true},                            // matrix (15, 20)
  };
  for (const auto& step : steps) {
    PointAt(step.x, step.y);
    EXPECT_EQ(DragSelection(state, step.x, step.y), step.changed) << step.x << "," << step.y;
    EXPECT_EQ(state.SelRows, step.rows) << step.x << "," << step.y;
    EXPECT_EQ(state.SelCols, step.cols) << step.x << "," << step.y;
  }
}

TEST_F(MouseSelectionTest, DragStopsAtTheVisibleWindow) {
  Press(45, 45);
  const struct {
    double x, y;
    int mouse_row, mouse_col;
  } steps[] = {
      {5000, 5000, 20, 30},  // the last visible row and column
      {200, 150, 20, 30},    // just past the drawn cells
      {-3, -40, 6, 11},      // the first visible ones
      {-0.4, 10, 7, 11},     // rounds to x = 0, still inside
  };
  for (const auto& step : steps) {
    PointAt(step.x, step.y);
    DragSelection(state, step.x, step.y);
    EXPECT_EQ(state.MouseRow, step.mouse_row) << step.x << "," << step.y;
    EXPECT_EQ(state.MouseCol, step.mouse_col) << step.x << "," << step.y;
  }
}

TEST_F(MouseSelectionTest, PressesByButtonAndPlace) {
  Press(45, 45);
  // Outside the drawn cells (beyond the 20 visible columns): the anchor stays.
  Press(203, 45);
  EXPECT_FALSE(anchored);
  EXPECT_EQ(state.CursorRow, 10);
  EXPECT_EQ(state.CursorCol, 15);
  EXPECT_EQ(state.SelRows, 1);
  // The right button goes home, even though (1, 1) is scrolled out of view.
  Press(45, 45, PointerButton::Right);
  EXPECT_TRUE(anchored);
  EXPECT_EQ(state.CursorRow, 1);
  EXPECT_EQ(state.CursorCol, 1);
  // The middle button keeps the anchor.
  Press(75, 75, PointerButton::Middle);
  EXPECT_EQ(state.CursorRow, 1);
  EXPECT_EQ(state.CursorCol, 1);
}

TEST_F(MouseSelectionTest, HandEditsOnlyOpenAndEdgeCells) {
  ASSERT_EQ(state.Matrix.ToggleEdge(8, 20), EditResult::Done);
  ASSERT_EQ(state.Matrix.ToggleEdge(20, 21), EditResult::Done);  // (8, 21): a path
  ASSERT_EQ(state.Matrix.ToggleEdge(21, 14), EditResult::Done);
  state.Matrix.Set(9, 22, 5);
  const struct {
    int row, col;
    bool changed;
  } cases[] = {
      {8, 21, false},   // path
      {9, 22, false},   // conflict
      {12, 12, false},  // diagonal (view column 2)
      {7, 13, true},    // open: an edge
      {7, 13, true},    // an edge: removed again
      {8, 14, true},    // open, though the edge closes the 4-cycle 8-20-21-14
      {8, 20, true},    // an edge placed before
  };
  for (const auto& item : cases) {
    PointAt((item.col - state.LeftCol - 1) * 10 + 5, (item.row - state.TopRow - 1) * 10 + 5);
    ASSERT_EQ(state.MouseRow, item.row);
    ASSERT_EQ(state.MouseCol, item.col);
    EXPECT_EQ(EditCellByHand(state), item.changed) << item.row << "," << item.col;
  }
  EXPECT_EQ(state.Matrix(8, 20), 0);
  EXPECT_EQ(state.Matrix(7, 13), 0);
  EXPECT_EQ(state.Matrix(8, 14), 1);
  EXPECT_EQ(state.Matrix(8, 21), 2);  // now through 14 alone
  // Beyond the visible cells nothing changes.
  PointAt(205, 5);
  const CellMatrix before = state.Matrix;
  EXPECT_FALSE(EditCellByHand(state));
  EXPECT_TRUE(state.Matrix == before);
}

TEST_F(MouseSelectionTest, TipNamesTheCellAndItsCode) {
  ASSERT_EQ(state.Matrix.ToggleEdge(6, 11), EditResult::Done);
  PointAt(3, 3);
  EXPECT_EQ(CellTipText(state, 3, 3), "(6,11) = 1");
  PointAt(9, 9);  // on the separators: still the same cell
  EXPECT_EQ(CellTipText(state, 9, 9), "(6,11) = 1");
  PointAt(10, 0);
  EXPECT_EQ(CellTipText(state, 10, 0), "(6,12) = 0");
  PointAt(200, 5);
  EXPECT_EQ(CellTipText(state, 200, 5), "");
  PointAt(-1, 5);
  EXPECT_EQ(CellTipText(state, -1, 5), "");
}

}  // namespace
}  // namespace kelvora
