#pragma once

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolbox/scan_host.h"
#include "view/workbench.h"

namespace kelvora::testing {

// A main window without windows: it keeps the shared state, counts redraws
// and status changes, records the keys it receives and models the two
// scroll bars of a 600 x 400 pixel view, whose change redraws unless
// SuppressScrollRedraw is set. Its host lets Qt events run at every yield,
// so that clicks and keys posted from a test land in the middle of a run.
class FakeWorkbench : public Workbench {
 public:
  static constexpr int kViewWidth = 600;
  static constexpr int kViewHeight = 400;

  class FakeHost : public ScanHost {
   public:
    explicit FakeHost(FakeWorkbench& workbench) : workbench_(workbench) {}
    bool Yield() override {
      const bool go_on = ScanHost::Yield();
      QCoreApplication::processEvents();
      return go_on && !closing;
    }
    void UpdateViewExtent() override {
      ScanHost::UpdateViewExtent();
      workbench_.UpdateViewExtent();
    }
    // Redraws asked for by a procedure count with the window's own.
    void RedrawMatrix() override { workbench_.RedrawMatrix(); }
    void DrawSelection() override { ++workbench_.selections; }
    void SetToolboxCaption(const std::string& text) override { caption = text; }

    std::string caption;

   private:
    FakeWorkbench& workbench_;
  };

  GraphState& State() override { return state; }
  Host& ProcedureHost() override { return host; }

  void RedrawMatrix() override { ++redraws; }

  void UpdateViewExtent() override {
    ++extent_updates;
    const int n = state.GraphSize;
    const int c = std::max<int>(state.CellSize, 1);
    state.VisibleCols = std::min(n, kViewWidth / c);
    state.VisibleRows = std::min(n, kViewHeight / c);
    // A scroll value above the new maximum falls to it: a change of the bar.
    if (state.LeftCol > n - state.VisibleCols) ScrollTo(state.LeftCol, n - state.VisibleCols);
    if (state.TopRow > n - state.VisibleRows) ScrollTo(state.TopRow, n - state.VisibleRows);
  }

  void SetStatusWorking() override {
    status.push_back("working");
    QCoreApplication::processEvents();  // the one yield that paints the text
  }
  void SetStatusReady() override { status.push_back("ready"); }

  void HandleShortcutKey(int key, int modifiers) override {
    keys.push_back(key);
    key_modifiers.push_back(modifiers);
    if (on_key) on_key(key);
  }

  GraphState state;
  FakeHost host{*this};
  int redraws = 0;
  int selections = 0;
  int extent_updates = 0;
  std::vector<std::string> status;
  std::vector<int> keys;
  std::vector<int> key_modifiers;
  std::function<void(int)> on_key;

 private:
  void ScrollTo(int& origin, int value) {
    origin = value;
    if (!state.SuppressScrollRedraw) RedrawMatrix();
  }
};

}  // namespace kelvora::testing
