#pragma once

#include <string>
#include <utility>

#include "core/graph_state.h"
#include "core/host.h"
#include "core/undo_history.h"

namespace kelvora {

// What the tool windows ask of the main window: the shared state, the host
// through which procedures yield and report, and the view operations.
class Workbench {
 public:
  virtual ~Workbench() = default;

  virtual GraphState& State() = 0;
  virtual Host& ProcedureHost() = 0;

  virtual void RedrawMatrix() = 0;
  // One marker for every visible cell, without the grid lines or rulers.
  virtual void DrawCellMarkers() { RedrawMatrix(); }
  virtual void UpdateViewExtent() = 0;
  virtual void SetStatusWorking() = 0;
  virtual void SetStatusReady() = 0;

  // The key table shared by every window; `key` and `modifiers` are the
  // toolkit's key code and modifier flags.
  virtual void HandleShortcutKey(int key, int modifiers) = 0;

  // A command that may change N, D or a cell begins, and has returned:
  // one step of the undo history, named `name`, that goes back to `before`.
  // Commands begun inside another one (a key that runs a window's command,
  // a command given while a procedure yields) are part of the outer step.
  virtual void BeginStep() {}
  virtual void RecordStep(const std::string& /*name*/, const ViewPlace& /*before*/) {}
};

// One command as one step of the undo history: remembers where the user
// was and records the step when the command's scope ends.
class UndoStep {
 public:
  UndoStep(Workbench& workbench, std::string name)
      : workbench_(workbench), name_(std::move(name)), before_(ViewPlace::Of(workbench.State())) {
    workbench_.BeginStep();
  }
  ~UndoStep() { workbench_.RecordStep(name_, before_); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  Workbench& workbench_;
  std::string name_;
  ViewPlace before_;
};

}  // namespace kelvora
