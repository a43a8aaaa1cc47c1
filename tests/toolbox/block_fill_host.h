#pragma once

#include <functional>
#include <string>

#include "core/graph_state.h"
#include "core/host.h"
#include "tests/toolbox/plain_block_fills.h"

namespace kelvora::testing {

// Writes what a block fill shows and asks into a call log, in the words of
// the plain procedures, and can act in the middle of a run.
class BlockFillHost : public Host {
 public:
  explicit BlockFillHost(const GraphState& state) : state_(state) {}

  bool Yield() override {
    log.push_back("yield");
    ++yields;
    if (on_yield) on_yield(yields);
    return !closing;
  }
  void DrawMarker(int view_row, int view_col, MarkerShape shape, Rgb colour) override {
    const bool circle = shape == MarkerShape::Circle && colour == Rgb{100, 100, 200};
    log.push_back(std::string(circle ? "circle " : "marker ") + std::to_string(view_row) + "," +
                  std::to_string(view_col));
  }
  void RedrawMatrix() override {
    log.push_back("redraw " + std::to_string(state_.TopRow) + "," +
                  std::to_string(state_.LeftCol) + " cursor " +
                  std::to_string(state_.CursorRow) + "," + std::to_string(state_.CursorCol) +
                  " selection " + std::to_string(state_.SelRows) + "," +
                  std::to_string(state_.SelCols));
  }
  void DrawSelection() override { log.push_back("selection"); }
  void SetToolboxCaption(const std::string& text) override {
    log.push_back("caption " + text);
    caption = text;
  }

  CallLog log;
  std::string caption;
  int yields = 0;
  bool closing = false;
  std::function<void(int)> on_yield;

 private:
  const GraphState& state_;
};

}  // namespace kelvora::testing
