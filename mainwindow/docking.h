#pragma once

#include <array>

namespace kelvora {

// A rectangle on the screen in pixels.
struct ScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }   // one past the last pixel
  int Bottom() const { return Top + Height; }  // one past the last pixel
};

struct ScreenPoint {
  int Left = 0;
  int Top = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The four tool windows in the order of the View menu.
inline constexpr int kDockedWindows = 4;  // Toolbox, Sequence, Properties, Permutation

// What the docking reads, all in pixels of the screen.
struct DockingInput {
  // The main window's outer left and top on the screen, and its inner
  // width and height (below the menu bar).
  int MainLeft = 0;
  int MainTop = 0;
  int InnerWidth = 0;
  int InnerHeight = 0;
  // The outer size of each tool window (Left and Top unused).
  std::array<ScreenRect, kDockedWindows> Windows{};
  // Where windows may be placed: the screen's available area, and the line
  // no tool window may lie above (the bottom of the main window's menu bar).
  ScreenRect Available;
  int KeepBelow = 0;
  // The gaps of the layout, converted from 10, 50, 300 and 400 twips.
  int Gap10 = 1;
  int Gap50 = 3;
  int Gap300 = 20;
  int Gap400 = 27;
};

// The outer top-left corners of the docked tool windows: the Toolbox at the
// lower right, 300 twips in from the right edge; the Sequence Generator and
// then Graph Properties above it, each 50 twips above the one below; the
// Permutation Map at the lower left, 400 twips in. Each place is then moved
// inside the available area and below the menu bar, and the column above
// the Toolbox starts from the Toolbox's place as moved.
std::array<ScreenPoint, kDockedWindows> DockedPlaces(const DockingInput& input);

}  // namespace kelvora
