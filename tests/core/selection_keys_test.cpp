#include "mainwindow/selection_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/core/recording_host.h"
#include "view/view_geometry.h"

namespace kelvora {
namespace {

// Remembers the markers and the drawing mode they were drawn in.
class MarkerHost : public testing::RecordingHost {
 public:
  struct Marker {
    int row, col;
    MarkerShape shape;
    Rgb colour;
    bool copy;
  };
  void DrawMarker(int view_row, int view_col, MarkerShape shape, Rgb colour) override {
    markers.push_back({view_row, view_col, shape, colour, copy});
  }
  void SetCopyDrawing(bool on) override {
    copy = on;
    modes.push_back(on);
  }
  std::vector<Marker> markers;
  std::vector<bool> modes;
  bool copy = false;
};

GraphState Fresh(int n, int d) {
  GraphState state;
  Host quiet;
  EXPECT_TRUE(InitMatrix(state, quiet, n, d));
  state.VisibleRows = n;
  state.VisibleCols = n;
  return state;
}

void Select(GraphState& state, int row, int col, int rows, int cols) {
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = static_cast<std::int16_t>(rows);
  state.SelCols = static_cast<std::int16_t>(cols);
}

std::set<std::pair<int, int>> Edges(const CellMatrix& matrix) {
  std::set<std::pair<int, int>> edges;
  for (int r = 1; r <= matrix.size(); ++r) {
    for (int c = r + 1; c <= matrix.size(); ++c) {
      if (matrix(r, c) == 1) edges.insert({r, c});
    }
  }
  return edges;
}

TEST(SelectionKeysTest, ArrowsMoveBySelectionSizeInsideTheVisibleCells) {
  // A 3 x 2 selection anchored at (10, 20), the view at its origin showing
  // 40 rows and 40 columns.
  const struct {
    int top, left, row, col;
    ArrowKey key;
    bool moved;
    int new_row, new_col;
  } cases[] = {
      {0, 0, 10, 20, ArrowKey::Down, true, 13, 20},
      {0, 0, 10, 20, ArrowKey::Right, true, 10, 22},
      {0, 0, 10, 20, ArrowKey::Up, true, 7, 20},
      {0, 0, 10, 20, ArrowKey::Left, true, 10, 18},
      {0, 0, 37, 20, ArrowKey::Down, false, 37, 20},   // would end at row 42 > 40
      {0, 0, 36, 20, ArrowKey::Down, false, 36, 20},   // 39..41 > 40
      {0, 0, 35, 20, ArrowKey::Down, true, 38, 20},    // 38..40 stays
      {0, 0, 10, 38, ArrowKey::Right, false, 10, 38},  // 40..41 leaves the view
      {0, 0, 10, 37, ArrowKey::Right, true, 10, 39},   // 39..40 stays
      {0, 0, 3, 20, ArrowKey::Up, false, 3, 20},       // rows 0..2 would leave it
      {0, 0, 4, 20, ArrowKey::Up, true, 1, 20},
      {0, 0, 10, 1, ArrowKey::Left, false, 10, 1},  // the first visible column
      {5, 7, 10, 8, ArrowKey::Left, false, 10, 8},  // column 6 is scrolled off
      {5, 7, 10, 10, ArrowKey::Left, true, 10, 8},
      {5, 7, 44, 20, ArrowKey::Down, false, 44, 20},  // 47..49 > 45
  };
  for (const auto& test : cases) {
    GraphState state = Fresh(60, 15);
    state.VisibleRows = 40;
    state.VisibleCols = 40;
    state.TopRow = test.top;
    state.LeftCol = test.left;
    Select(state, test.row, test.col, 3, 2);
    EXPECT_EQ(MoveSelection(state, test.key), test.moved) << test.row << "," << test.col;
    EXPECT_EQ(state.CursorRow, test.new_row) << test.row << "," << test.col;
    EXPECT_EQ(state.CursorCol, test.new_col) << test.row << "," << test.col;
    EXPECT_EQ(state.SelRows, 3);
    EXPECT_EQ(state.SelCols, 2);
  }
}

TEST(SelectionKeysTest, SpacePlacesGreedilyAndSkipsNewPathCells) {
  // N = 5, D = 4: two edges a vertex. Rows 1..2 by columns 1..3: (1,2) and
  // (1,3) are placed; then (2,3) has become a path cell through vertex 1
  // and is skipped; (2,1) is the edge itself.
  GraphState state = Fresh(5, 4);
  Select(state, 1, 1, 2, 3);
  MarkerHost host;
  const RunResult result = PlaceSelectionEdges(state, host);
  EXPECT_EQ(result.end, RunEnd::Finished);
  EXPECT_EQ(Edges(state.Matrix), (std::set<std::pair<int, int>>{{1, 2}, {1, 3}}));
  EXPECT_EQ(state.Matrix(2, 3), 2);
  EXPECT_FALSE(state.Busy());
  // One circle in the edge colour and one yield per placed edge.
  ASSERT_EQ(host.markers.size(), 2u);
  EXPECT_EQ(std::make_pair(host.markers[0].row, host.markers[0].col), std::make_pair(1, 2));
  EXPECT_EQ(std::make_pair(host.markers[1].row, host.markers[1].col), std::make_pair(1, 3));
  for (const auto& marker : host.markers) {
    EXPECT_EQ(marker.shape, MarkerShape::Circle);
    EXPECT_EQ(marker.colour, kEdgeColour);
    EXPECT_FALSE(marker.copy);
  }
  EXPECT_EQ(host.yields, 2);

  // The same cells again: nothing left to place.
  MarkerHost again;
  EXPECT_EQ(PlaceSelectionEdges(state, again).end, RunEnd::Finished);
  EXPECT_TRUE(again.markers.empty());
  EXPECT_EQ(again.yields, 0);
}

TEST(SelectionKeysTest, SpaceDrawsOnlyWhatIsOnScreenAndReadsOnlyTheMatrix) {
  GraphState state = Fresh(10, 6);
  state.TopRow = 2;  // rows 3.. and columns 5.. of the view
  state.LeftCol = 4;
  state.VisibleRows = 4;
  state.VisibleCols = 6;
  Select(state, 1, 9, 4, 5);  // rows 1..4, columns 9..13 of a 10-vertex matrix
  MarkerHost host;
  EXPECT_EQ(PlaceSelectionEdges(state, host).end, RunEnd::Finished);
  // Greedy over rows 1..4 and columns 9..10 only, as a plain scan in the
  // same order gives it.
  GraphState expected = Fresh(10, 6);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 9; c <= 10; ++c) {
      if (expected.Matrix.IsVacancy(r, c, 6)) {
        ASSERT_EQ(expected.Matrix.ToggleEdge(r, c), EditResult::Done);
      }
    }
  }
  EXPECT_EQ(state.Matrix, expected.Matrix);
  // Rows 1 and 2 are scrolled off; rows 3 and 4 are view rows 1 and 2,
  // columns 9 and 10 view columns 5 and 6.
  std::size_t on_screen = 0;
  for (const auto& [r, c] : Edges(state.Matrix)) on_screen += r >= 3 && c >= 9 ? 1 : 0;
  EXPECT_GT(on_screen, 0u);
  EXPECT_EQ(host.markers.size(), on_screen);
  EXPECT_EQ(static_cast<int>(Edges(state.Matrix).size()), host.yields);
  for (const auto& marker : host.markers) {
    EXPECT_GE(marker.row, 1);
    EXPECT_LE(marker.row, 2);
    EXPECT_GE(marker.col, 5);
    EXPECT_LE(marker.col, 6);
  }
}

TEST(SelectionKeysTest, DeleteRemovesOnlyEdgeCellsAndMarksBothHalves) {
  // A conflict cell (code 3, an edge with a common neighbour) at (1, 2) and
  // (2, 1), a path cell at (2, 3), and the edge 4-5.
  GraphState state = Fresh(6, 4);
  ASSERT_EQ(state.Matrix.ToggleEdge(4, 5), EditResult::Done);
  state.Matrix.Set(1, 2, 3);
  state.Matrix.Set(2, 1, 3);
  state.Matrix.Set(2, 3, 2);
  state.Matrix.Set(3, 2, 2);
  Select(state, 1, 1, 5, 5);
  MarkerHost host;
  EXPECT_EQ(RemoveSelectionEdges(state, host).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix(1, 2), 3);
  EXPECT_EQ(state.Matrix(2, 1), 3);
  EXPECT_EQ(state.Matrix(2, 3), 2);
  EXPECT_EQ(state.Matrix(4, 5), 0);
  EXPECT_EQ(state.Matrix(5, 4), 0);
  EXPECT_EQ(state.Matrix(4, 4), 0);
  // Found at (4, 5): light circles there and at (5, 4), in copy mode, which
  // ends afterwards.
  ASSERT_EQ(host.markers.size(), 2u);
  EXPECT_EQ(std::make_pair(host.markers[0].row, host.markers[0].col), std::make_pair(4, 5));
  EXPECT_EQ(std::make_pair(host.markers[1].row, host.markers[1].col), std::make_pair(5, 4));
  for (const auto& marker : host.markers) {
    EXPECT_EQ(marker.colour, kSelectionColour);
    EXPECT_EQ(marker.shape, MarkerShape::Circle);
    EXPECT_TRUE(marker.copy);
  }
  EXPECT_EQ(host.modes, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.yields, 1);
}

TEST(SelectionKeysTest, NegativeExtentsBusyStateAndClosingLeaveTheMatrixAlone) {
  GraphState state = Fresh(6, 4);
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  const CellMatrix before = state.Matrix;
  for (auto [rows, cols] : {std::pair{-2, 3}, {3, -2}, {0, 3}}) {
    Select(state, 3, 3, rows, cols);
    MarkerHost host;
    EXPECT_EQ(PlaceSelectionEdges(state, host).end, RunEnd::Finished);
    Select(state, 2, 2, rows, cols);
    EXPECT_EQ(RemoveSelectionEdges(state, host).end, RunEnd::Finished);
    EXPECT_EQ(state.Matrix, before);
    EXPECT_TRUE(host.markers.empty());
  }
  Select(state, 1, 1, 6, 6);
  {
    LongProcedureGuard running(state, "AutoComplete");
    MarkerHost host;
    const RunResult space = PlaceSelectionEdges(state, host);
    EXPECT_EQ(space.end, RunEnd::Refused);
    EXPECT_EQ(space.refusal, "Please wait: AutoComplete is still running.");
    EXPECT_EQ(RemoveSelectionEdges(state, host).end, RunEnd::Refused);
    EXPECT_EQ(state.Matrix, before);
  }
  // The program closing: the first yield stops the run between two edges.
  MarkerHost closing;
  closing.closing = true;
  EXPECT_EQ(PlaceSelectionEdges(state, closing).end, RunEnd::Stopped);
  EXPECT_EQ(closing.yields, 1);
  CellMatrix rebuilt = state.Matrix;
  EXPECT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
  EXPECT_EQ(rebuilt, state.Matrix);
  EXPECT_FALSE(state.Busy());
}

}  // namespace
}  // namespace kelvora
