#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kelvora {

// The width of a text in pixels, in the font of the ruler.
using TextWidthFunction = std::function<int(std::string_view)>;

// The column label that fits `width` pixels: a narrower text padded with
// leading spaces so that it ends right-aligned; a wider one cut from the
// right and ended with "*"; the empty text when not even "*" fits.
std::string FitRulerLabel(std::string text, int width, const TextWidthFunction& text_width);

// The label of row `n` in the row ruler at a cell size, as printed lines.
// The second line, when present, starts again at x = 1; `YShift` moves the
// text position before printing.
struct RowRulerLabel {
  int YShift = 0;
  std::string FirstLine;
  bool HasSecondLine = false;
  std::string SecondLine;
};
RowRulerLabel RowRulerLabelFor(int n, int cell_size);

}  // namespace kelvora
