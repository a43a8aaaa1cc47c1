#pragma once

#include <string>

#include "core/graph_state.h"

namespace kelvora {

enum class PointerButton { Left, Right, Middle, Other };

// The matrix cell under pixel (x, y) of the view, with the scroll values
// of the two bars, into `MouseRow` and `MouseCol`.
void SetMouseCell(GraphState& state, double x, double y, int hsb_value, int vsb_value);

// Whether pixel (x, y) lies outside the drawn cells of the view.
bool OutsideMatrixArea(const GraphState& state, double x, double y);

// The pointer dragged to pixel (x, y) with the left button held: the mouse
// cell kept inside the visible window, then the signed extents from the
// anchor to it. True when the extents changed.
bool DragSelection(GraphState& state, double x, double y);

// The tip of the mouse cell, such as "(3,7) = 0"; empty when pixel (x, y)
// lies outside the drawn cells.
std::string CellTipText(const GraphState& state, double x, double y);

// A button pressed: a 1 x 1 selection that is not shown (yet).
void StartSelection(GraphState& state);

// Then the anchor for the button: the mouse cell for the left button when
// it lies within the visible cells (false otherwise: no rectangle, the old
// anchor), (1, 1) for the right button, unchanged for any other.
bool PlaceAnchor(GraphState& state, PointerButton button);

// A double-click: toggles the edge at the mouse cell when it is visible,
// off the diagonal and coded 0 or 1. True when the matrix changed.
bool EditCellByHand(GraphState& state);

}  // namespace kelvora
