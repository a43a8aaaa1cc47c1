/*
 * Works out a top-left corner for each tool window purely from the numbers passed in, so no real
 * window is read or moved here. The right-hand column is built upwards, each window resting on the
 * one placed before it.
 */
#include "mainwindow/docking.h"

#include <algorithm>

namespace kelvora {

namespace {

// `wanted` moved into [low, high - size]; to `low` when it cannot fit.
int Inside(int wanted, int size, int low, int high) {
  // The lower bound is applied last and so wins: size 900 in 0 to 800 gives -100, then 0.
  return std::max(low, std::min(wanted, high - size));
}

}  // namespace

std::array<ScreenPoint, kDockedWindows> DockedPlaces(const DockingInput& input) {
  const int bottom = input.MainTop + input.InnerHeight;
  const int right = input.MainLeft + input.InnerWidth;
  const ScreenRect& area = input.Available;
  const int top_limit = std::max(area.Top, input.KeepBelow);
  auto fit = [&](int left, int top, const ScreenRect& window) {
    return ScreenPoint{Inside(left, window.Width, area.Left, area.Right()),
                       Inside(top, window.Height, top_limit, area.Bottom())};
  };
  std::array<ScreenPoint, kDockedWindows> places{};
  // The column on the right, from the Toolbox up.
  int below_top = 0;
  for (int k = 0; k < 3; ++k) {
    const ScreenRect& window = input.Windows[static_cast<std::size_t>(k)];
    const int top =
        k == 0 ? bottom - window.Height - input.Gap10 : below_top - window.Height - input.Gap50;
    places[static_cast<std::size_t>(k)] = fit(right - window.Width - input.Gap300, top, window);
    // Taken after fitting, not from `top`: a Toolbox pushed up from 699 to 600 lifts the next
    // window too, which would otherwise overlap it.
    below_top = places[static_cast<std::size_t>(k)].Top;
  }
  const ScreenRect& permutation = input.Windows[3];
  places[3] =
      fit(input.MainLeft + input.Gap400, bottom - permutation.Height - input.Gap10, permutation);
  return places;
}

}  // namespace kelvora
