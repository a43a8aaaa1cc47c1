/*
 * Turns the cursor and the signed selection extents into an ascending rectangle, clips it to the
 * matrix and writes out the codes it covers. Each function builds on the one before it.
 */
#include "core/selection.h"

#include <algorithm>

namespace kelvora {

CellRect SelectionRect(const GraphState& state) {
  // A positive extent runs forward from the anchor, a negative one back; an
  // extent of 0 covers nothing.
  auto span = [](int anchor, int extent, int& first, int& last) {
    // From anchor 5, an extent of 3 gives 5..7, -3 gives 3..5 and 0 gives 5..4, whose last below
    // first marks it empty.
    if (extent > 0) {
      first = anchor;
      last = anchor + extent - 1;
    } else if (extent < 0) {
      first = anchor + extent + 1;
      last = anchor;
    } else {
      first = anchor;
      last = anchor - 1;
    }
  };
  CellRect rect;
  span(state.CursorRow, state.SelRows, rect.FirstRow, rect.LastRow);
  span(state.CursorCol, state.SelCols, rect.FirstCol, rect.LastCol);
  return rect;
}

std::optional<CellRect> SelectionInsideMatrix(const GraphState& state) {
  const int n = state.Matrix.size();
  CellRect rect = SelectionRect(state);
  rect.FirstRow = std::max(rect.FirstRow, 1);
  rect.FirstCol = std::max(rect.FirstCol, 1);
  rect.LastRow = std::min(rect.LastRow, n);
  rect.LastCol = std::min(rect.LastCol, n);
  // Clipping can only raise the first bound and lower the last, so an empty span stays empty, and
  // one wholly beyond n ends with first above last.
  if (rect.FirstRow > rect.LastRow || rect.FirstCol > rect.LastCol) return std::nullopt;
  return rect;
}

std::string SelectionCodesText(const GraphState& state) {
  const std::optional<CellRect> rect = SelectionInsideMatrix(state);
  std::string text;
  if (!rect) return text;
  // One digit and one separator a cell; longer codes make the string grow.
  text.reserve(static_cast<std::size_t>(rect->Cells()) * 2);
  for (int r = rect->FirstRow; r <= rect->LastRow; ++r) {
    const std::uint8_t* row = state.Matrix.Row(r);
    for (int c = rect->FirstCol; c <= rect->LastCol; ++c) {
      if (c > rect->FirstCol) text += '\t';
      text += std::to_string(row[c - 1]);
    }
    text += '\n';
  }
  return text;
}

}  // namespace kelvora
