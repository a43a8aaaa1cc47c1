/*
 * Shortens or pads ruler labels to fit the pixels or cell size they are given, without drawing or
 * touching shared state.
 */
#include "view/ruler_labels.h"

namespace kelvora {

std::string FitRulerLabel(std::string text, int width, const TextWidthFunction& text_width) {
  int text_pixels = text_width(text);
  if (text_pixels < width) {
    for (;;) {
      std::string padded = " " + text;
      const int padded_pixels = text_width(padded);
      // A font whose space has no width would pad forever.
      if (padded_pixels >= width || padded_pixels <= text_pixels) break;
      text = std::move(padded);
      text_pixels = padded_pixels;
    }
    return text;
  }
  // Tries ever shorter prefixes, down to a lone "*". At 6 pixels a character and width 20, "1234"
  // becomes "12*" (18 pixels).
  for (std::size_t length = text.size(); length-- > 0;) {
    std::string cut = text.substr(0, length) + "*";
    if (text_width(cut) < width) return cut;
  }
  return {};
}

RowRulerLabel RowRulerLabelFor(int n, int cell_size) {
  const std::string digits = std::to_string(n);
  RowRulerLabel label;
  if (cell_size >= 28) {
    label.FirstLine = digits.substr(0, 2);
    label.HasSecondLine = true;
    // 1234 prints as 12 above 34. One or two digits leave this line present but empty.
    label.SecondLine = digits.size() > 2 ? digits.substr(2, 2) : std::string();
  } else if (cell_size >= 13) {
    label.FirstLine = digits.substr(0, 2);
  } else {
    label.FirstLine = "  *";
    if (cell_size <= 8) label.YShift = -2;
  }
  return label;
}

}  // namespace kelvora
