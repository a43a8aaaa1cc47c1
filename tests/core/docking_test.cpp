#include "mainwindow/docking.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// A main window whose outer corner is at (0, 0) on a 1600 x 1000 screen,
// with an inner area of 1600 x 940, and the four tool windows' outer sizes.
DockingInput Maximised() {
  DockingInput input;
  input.MainLeft = 0;
  input.MainTop = 0;
  input.InnerWidth = 1600;
  input.InnerHeight = 940;
  input.Windows = {ScreenRect{0, 0, 515, 163}, ScreenRect{0, 0, 300, 226},
                   ScreenRect{0, 0, 256, 208}, ScreenRect{0, 0, 420, 170}};
  input.Available = {0, 0, 1600, 1000};
  input.KeepBelow = 40;
  return input;
}

TEST(DockingTest, ToolWindowsDockInTheirCorners) {
  const auto places = DockedPlaces(Maximised());
  // Toolbox: bottom at 940 - 1, right at 1600 - 20.
  EXPECT_EQ(places[0], (ScreenPoint{1600 - 20 - 515, 940 - 1 - 163}));
  // The Sequence Generator 3 pixels above it, Graph Properties 3 above that.
  EXPECT_EQ(places[1], (ScreenPoint{1600 - 20 - 300, 776 - 3 - 226}));
  EXPECT_EQ(places[2], (ScreenPoint{1600 - 20 - 256, 547 - 3 - 208}));
  // The Permutation Map at the lower left, 27 pixels in.
  EXPECT_EQ(places[3], (ScreenPoint{27, 940 - 1 - 170}));
}

TEST(DockingTest, PlacesOffTheScreenMoveInsideItsAvailableArea) {
  const struct {
    const char* what;
    DockingInput input;
    std::array<ScreenPoint, kDockedWindows> expected;
  } cases[] = {
      {"a window narrower than the Toolbox",
       [] {
         DockingInput input = Maximised();
         input.InnerWidth = 400;
         return input;
       }(),
       {ScreenPoint{0, 776}, ScreenPoint{80, 547}, ScreenPoint{124, 336}, ScreenPoint{27, 769}}},
      {"a low window: the column stops below the menu bar",
       [] {
         DockingInput input = Maximised();
         input.InnerHeight = 400;
         return input;
       }(),
       {ScreenPoint{1065, 236}, ScreenPoint{1280, 40}, ScreenPoint{1324, 40},
        ScreenPoint{27, 229}}},
      {"a main window moved past the screen's right and bottom edges",
       [] {
         DockingInput input = Maximised();
         input.MainLeft = 900;
         input.MainTop = 300;
         input.KeepBelow = 340;
         return input;
       }(),
       {ScreenPoint{1085, 837}, ScreenPoint{1300, 608}, ScreenPoint{1344, 397},
        ScreenPoint{927, 830}}},
      {"an available area that leaves out a panel on the left",
       [] {
         DockingInput input = Maximised();
         input.Available = {100, 0, 1500, 1000};
         input.MainLeft = 50;
         return input;
       }(),
       {ScreenPoint{1085, 776}, ScreenPoint{1300, 547}, ScreenPoint{1344, 336},
        ScreenPoint{100, 769}}},
  };
  for (const auto& test : cases) {
    const auto places = DockedPlaces(test.input);
    for (std::size_t k = 0; k < places.size(); ++k) {
      EXPECT_EQ(places[k].Left, test.expected[k].Left) << test.what << ", window " << k;
      EXPECT_EQ(places[k].Top, test.expected[k].Top) << test.what << ", window " << k;
      // Inside the available area whenever the window fits in it.
      const ScreenRect& window = test.input.Windows[k];
      EXPECT_GE(places[k].Left, test.input.Available.Left);
      EXPECT_LE(places[k].Left + window.Width, test.input.Available.Right());
      EXPECT_GE(places[k].Top, test.input.KeepBelow);
      EXPECT_LE(places[k].Top + window.Height, test.input.Available.Bottom());
    }
  }
}

}  // namespace
}  // namespace kelvora
