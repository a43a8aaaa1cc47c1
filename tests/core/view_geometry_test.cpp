#include "view/view_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/recording_host.h"
#include "view/ruler_labels.h"
#include "view/status_text.h"

namespace kelvora {
namespace {

TEST(PixelToCellTest, MapsPixelsToCellsWithTheScrollOrigin) {
  const struct {
    double x, y;
    int c, left, top;
    CellPosition cell;
  } cases[] = {
      {0, 0, 12, 0, 0, {1, 1}},
      {11, 11, 12, 0, 0, {1, 1}},  // the separator right of and below cell 1
      {12, 23, 12, 0, 0, {2, 2}},
      {35, 0, 12, 5, 7, {8, 8}},       // scrolled: view column 3 is matrix column 8
      {11.5, 12.5, 12, 0, 0, {2, 2}},  // halves round to even: 12 and 12
      {10.5, 0, 12, 0, 0, {1, 1}},     // 10
      {-5, -5, 12, 3, 4, {5, 4}},      // truncation toward zero keeps the first cell
      {-13, 0, 12, 3, 0, {1, 3}},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(PixelToCell(item.x, item.y, item.c, item.left, item.top), item.cell)
        << item.x << "," << item.y;
  }
}

TEST(ViewExtentTest, CountsWholeCellsAndScrollRanges) {
  // 1000 x 600 pixels at 12 per cell: 83 columns, 50 rows over N = 3250.
  EXPECT_EQ(ComputeViewExtent(1000, 600, 12, 3250), (ViewExtent{50, 83, 3167, 3200, 41, 25}));
  // All of N = 50 fits: maximum 0, counts capped at N.
  EXPECT_EQ(ComputeViewExtent(1000, 700, 12, 50), (ViewExtent{50, 50, 0, 0, 25, 25}));
  // Narrower than one cell: nothing visible, the whole matrix to scroll.
  EXPECT_EQ(ComputeViewExtent(11, 11, 12, 50), (ViewExtent{0, 0, 50, 50, 0, 0}));
  // Half pixels round to even before the division.
  EXPECT_EQ(ComputeViewExtent(23.5, 24.5, 12, 50).VisibleCols, 2);
  EXPECT_EQ(ComputeViewExtent(23.5, 24.5, 12, 50).VisibleRows, 2);
  EXPECT_EQ(ComputeViewExtent(22.5, 0, 12, 50).VisibleCols, 1);
  // A cell size of 0 fits nothing instead of dividing by zero.
  EXPECT_EQ(ComputeViewExtent(500, 500, 0, 50), (ViewExtent{0, 0, 50, 50, 0, 0}));
  EXPECT_EQ(ScrollPageStep(0), 1);
  EXPECT_EQ(ScrollPageStep(41), 41);
}

TEST(SelectionGeometryTest, ExtentsCountTheAnchorAndNeverVanish) {
  EXPECT_EQ(ExtentFromOffset(0), 1);
  EXPECT_EQ(ExtentFromOffset(2), 3);
  EXPECT_EQ(ExtentFromOffset(-1), -2);
  EXPECT_EQ(ExtentFromOffset(-3), -4);
}

TEST(SelectionGeometryTest, RectangleOfEachSignCase) {
  GraphState state;
  state.CellSize = 10;
  state.TopRow = 2;
  state.LeftCol = 1;
  state.CursorRow = 6;  // view row a = 4
  state.CursorCol = 4;  // view column b = 3
  const struct {
    int rows, cols;
    PixelRectangle rectangle;
  } cases[] = {
      {2, 3, {19, 30, 19 + 29, 30 + 19}},
      {2, -3, {29, 30, 29 - 30, 30 + 19}},
      {-2, 3, {19, 39, 19 + 29, 39 - 19}},
      {-2, -3, {29, 39, 29 - 30, 39 - 19}},
      {1, 1, {19, 30, 28, 39}},  // one cell: from the separator left of it to its bottom line
  };
  for (const auto& item : cases) {
    state.SelRows = static_cast<std::int16_t>(item.rows);
    state.SelCols = static_cast<std::int16_t>(item.cols);
    EXPECT_EQ(SelectionRectangle(state), item.rectangle) << item.rows << "x" << item.cols;
  }
}

class ViewStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitMatrix(state, host, 10, 4)); }
  GraphState state;
  testing::RecordingHost host;
};

TEST_F(ViewStateTest, MarkerOfEachCode) {
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  ASSERT_EQ(state.Matrix.ToggleEdge(2, 3), EditResult::Done);  // (1, 3) is a path
  state.Matrix.Set(4, 5, 3);
  state.Matrix.Set(4, 6, 200);
  auto marker = [&](int r, int c) { return MarkerForCell(state, r, c); };
  ASSERT_TRUE(marker(5, 5));
  EXPECT_EQ(marker(5, 5)->Shape, MarkerShape::Box);
  EXPECT_EQ(marker(5, 5)->Colour, kDiagonalColour);
  EXPECT_EQ(marker(2, 2)->Shape, MarkerShape::Box);  // whatever the diagonal holds
  EXPECT_EQ(marker(1, 2)->Shape, MarkerShape::Circle);
  EXPECT_EQ(marker(1, 2)->Colour, kEdgeColour);
  EXPECT_EQ(marker(1, 3)->Shape, MarkerShape::Point);
  EXPECT_EQ(marker(1, 3)->Colour, kPathColour);
  EXPECT_EQ(marker(4, 5)->Shape, MarkerShape::Cross);
  EXPECT_EQ(marker(4, 6)->Colour, kConflictColour);
  EXPECT_FALSE(marker(7, 8));
  // A dead open cell (an edge 1-4 would close the 4-cycle 1-2-3-4) shows
  // only with the strong check display on.
  ASSERT_EQ(state.Matrix(1, 4), 0);
  ASSERT_EQ(state.Matrix.ToggleEdge(3, 4), EditResult::Done);
  EXPECT_FALSE(state.Matrix.IsVacancy(1, 4, state.DoubleDegree));
  EXPECT_FALSE(marker(1, 4));
  state.StrongCheckDisplay = true;
  ASSERT_TRUE(marker(1, 4));
  EXPECT_EQ(marker(1, 4)->Shape, MarkerShape::Point);
  EXPECT_EQ(marker(1, 4)->Colour, kDeadOpenColour);
  EXPECT_FALSE(marker(7, 8));  // still a vacancy
}

TEST_F(ViewStateTest, NodeCountFollowsTheSignedExtents) {
  ASSERT_EQ(state.Matrix.ToggleEdge(2, 3), EditResult::Done);
  ASSERT_EQ(state.Matrix.ToggleEdge(5, 9), EditResult::Done);
  const struct {
    int row, col, rows, cols;
    std::int32_t nodes;
  } cases[] = {
      {2, 3, 1, 1, 1},                         // one edge cell
      {2, 2, 2, 2, 2},                         // both (2, 3) and (3, 2)
      {3, 3, -2, -2, 2},                       // the same block from its other corner
      {5, 9, -1, -1, 1},                       // never produced by the mouse, counts the anchor
      {1, 1, 10, 10, 4},                       // the whole matrix: each edge twice
      {10, 10, -10, -10, 4}, {5, 9, 0, 1, 0},  // an extent of 0 selects nothing
      {5, 9, 1, 0, 0},       {9, 9, 5, 5, 0},  // reaching beyond N counts only the cells that exist
      {9, 5, 5, 1, 1},
  };
  for (const auto& item : cases) {
    state.CursorRow = static_cast<std::int16_t>(item.row);
    state.CursorCol = static_cast<std::int16_t>(item.col);
    state.SelRows = static_cast<std::int16_t>(item.rows);
    state.SelCols = static_cast<std::int16_t>(item.cols);
    EXPECT_EQ(CountSelectedNodes(state), item.nodes)
        << item.row << "," << item.col << " " << item.rows << "x" << item.cols;
  }
}

TEST_F(ViewStateTest, PanelTextsEndInTwoSpaces) {
  state.CursorRow = 10;
  state.CursorCol = 10;
  state.SelRows = -3;
  state.SelCols = -4;
  state.NodeCount = 7;
  EXPECT_EQ(PositionPanelText(state), "Position: (10,10)  ");
  EXPECT_EQ(SelectionPanelText(state), "Selection: 4x3  ");
  EXPECT_EQ(NodesPanelText(state), "Nodes: 7  ");
}

TEST(RulerLabelTest, RowLabelByCellSize) {
  const struct {
    int n, c, shift;
    std::string first;
    bool two_lines;
    std::string second;
  } cases[] = {
      {1234, 28, 0, "12", true, "34"}, {57, 40, 0, "57", true, ""},  {123, 28, 0, "12", true, "3"},
      {123, 27, 0, "12", false, ""},   {7, 13, 0, "7", false, ""},   {123, 12, 0, "  *", false, ""},
      {5, 9, 0, "  *", false, ""},     {5, 8, -2, "  *", false, ""}, {5, 2, -2, "  *", false, ""},
  };
  for (const auto& item : cases) {
    const RowRulerLabel label = RowRulerLabelFor(item.n, item.c);
    EXPECT_EQ(label.YShift, item.shift) << item.n << " at " << item.c;
    EXPECT_EQ(label.FirstLine, item.first) << item.n << " at " << item.c;
    EXPECT_EQ(label.HasSecondLine, item.two_lines) << item.n << " at " << item.c;
    EXPECT_EQ(label.SecondLine, item.second) << item.n << " at " << item.c;
  }
}

TEST(RulerLabelTest, FitRulerLabelPadsOrCutsToTheWidth) {
  // Digits 6 pixels wide, "*" 4, a space 3.
  const TextWidthFunction width = [](std::string_view text) {
    int pixels = 0;
    for (char ch : text) pixels += ch == ' ' ? 3 : ch == '*' ? 4 : 6;
    return pixels;
  };
  EXPECT_EQ(FitRulerLabel("7", 11, width), " 7");       // 9 < 11, 12 is not
  EXPECT_EQ(FitRulerLabel("7", 13, width), "  7");      // padded right-aligned
  EXPECT_EQ(FitRulerLabel("12", 27, width), "    12");  // 24 < 27, 27 is not
  EXPECT_EQ(FitRulerLabel("123", 19, width), "123");    // 18 < 19 and no room for a space
  EXPECT_EQ(FitRulerLabel("123", 18, width), "12*");    // 18 is not < 18: cut from the right
  EXPECT_EQ(FitRulerLabel("123", 16, width), "1*");
  EXPECT_EQ(FitRulerLabel("123", 5, width), "*");
  EXPECT_EQ(FitRulerLabel("123", 4, width), "");  // not even "*" fits
  EXPECT_EQ(FitRulerLabel("123", 0, width), "");
  // A space without width must not pad forever.
  const TextWidthFunction no_space = [](std::string_view text) {
    int pixels = 0;
    for (char ch : text) pixels += ch == ' ' ? 0 : 6;
    return pixels;
  };
  EXPECT_EQ(FitRulerLabel("1", 20, no_space), "1");
}

TEST(MarkerShapeTest, NamesAreComparedExactly) {
  EXPECT_EQ(MarkerShapeFromName("Box"), MarkerShape::Box);
  EXPECT_EQ(MarkerShapeFromName("Circle"), MarkerShape::Circle);
  EXPECT_EQ(MarkerShapeFromName("Point"), MarkerShape::Point);
  EXPECT_EQ(MarkerShapeFromName("Cross"), MarkerShape::Cross);
  EXPECT_FALSE(MarkerShapeFromName("box"));
  EXPECT_FALSE(MarkerShapeFromName("Cross "));
  EXPECT_FALSE(MarkerShapeFromName(""));
}

TEST(MarkerShapeTest, CrossPenIsAtLeastOnePixel) {
  EXPECT_EQ(CrossPenWidth(2), 1);
  EXPECT_EQ(CrossPenWidth(4), 1);
  EXPECT_EQ(CrossPenWidth(5), 1);
  EXPECT_EQ(CrossPenWidth(12), 2);
  EXPECT_EQ(CrossPenWidth(40), 8);
}

TEST(TwipsTest, FifteenTwipsToAPixelAt96Dpi) {
  EXPECT_EQ(TwipsToPixels(255, 96), 17);
  EXPECT_EQ(TwipsToPixels(300, 96), 20);
  EXPECT_EQ(TwipsToPixels(5655, 96), 377);
  EXPECT_EQ(TwipsToPixels(300, 192), 40);
  EXPECT_EQ(TwipsToPixels(1440, 120), 120);
  // At 150 % a text box 285 twips high is 28.5 pixels: halves go to even.
  EXPECT_EQ(TwipsToPixels(285, 144), 28);
  EXPECT_EQ(TwipsToPixels(345, 144), 34);
  EXPECT_EQ(TwipsToPixels(315, 144), 32);
}

}  // namespace
}  // namespace kelvora
