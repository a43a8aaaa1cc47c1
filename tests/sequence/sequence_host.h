#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/graph_state.h"
#include "tests/core/recording_host.h"

namespace kelvora::testing {

// A recording host that keeps, in order, what a send shows (markers,
// yields, redraws) and can act in the middle of a run.
class SequenceHost : public RecordingHost {
 public:
  bool Yield() override {
    const bool go_on = RecordingHost::Yield();
    events.push_back("yield");
    if (on_yield) on_yield(yields);
    return go_on && !closing;
  }
  void DrawMarker(int view_row, int view_col, MarkerShape shape, Rgb colour) override {
    events.push_back("marker " + std::to_string(view_row) + "," + std::to_string(view_col) +
                     (shape == MarkerShape::Circle ? " circle" : " other") +
                     (colour == Rgb{100, 100, 200} ? " edge" : " other"));
  }
  void RedrawMatrix() override {
    ++redraws;
    events.push_back("redraw");
  }

  std::vector<std::string> events;
  int redraws = 0;
  // Called after each yield with the number of yields so far.
  std::function<void(int)> on_yield;
};

// A state with an empty matrix of n vertices and degree value d.
inline GraphState EmptyState(int n, int d) {
  GraphState state;
  Host host;
  EXPECT_TRUE(InitMatrix(state, host, n, d));
  return state;
}

}  // namespace kelvora::testing
