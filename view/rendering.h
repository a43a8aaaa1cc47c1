#pragma once

#include <string>

#include "core/graph_state.h"
#include "core/host.h"
#include "view/picture_box.h"

namespace kelvora {

class MatrixStatusBar;

// The boxes the matrix is drawn into: the view, the column ruler, the row
// ruler, and the status bar that a redraw with a selection refreshes.
struct MatrixSurfaces {
  PictureBox* Pbx = nullptr;
  PictureBox* Pbx2 = nullptr;
  PictureBox* Pbx3 = nullptr;
  MatrixStatusBar* Stb = nullptr;
};

// Sets up the boxes as the view needs them: the view white in mask-pen
// mode, the rulers in copy mode in the ruler colours, all in the ruler
// font, retained drawing on.
void PrepareSurfaces(const MatrixSurfaces& surfaces, Rgb ruler_background, Rgb ruler_text);

// Full redraw: separators, outside area, rulers, markers, and the
// selection with the status bar when a selection is shown.
void RedrawMatrix(GraphState& state, const MatrixSurfaces& surfaces);
void DrawGridLines(const GraphState& state, PictureBox& pbx);
void DrawRulers(const GraphState& state, PictureBox& pbx2, PictureBox& pbx3);
// The column label of `text` for `width` pixels in the font of `pbx2`.
std::string FitRulerLabel(PictureBox& pbx2, const std::string& text, int width);
// One marker for every visible cell; cells outside 1..N are left blank.
void DrawCellMarkers(const GraphState& state, PictureBox& pbx);
// One marker in view cell (view_row, view_col).
void DrawMarker(const GraphState& state, PictureBox& pbx, int view_row, int view_col,
                MarkerShape shape, Rgb colour);
void DrawSelection(const GraphState& state, PictureBox& pbx);

// The pixels of a marker relative to the top-left pixel of its cell's
// inside, shared by every cell of that size.
const PixelMask& MarkerStamp(MarkerShape shape, int cell_size);

}  // namespace kelvora
