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
  virtual void UpdateViewExtent() = 0;
  virtual void SetStatusWorking() = 0;
  virtual void SetStatusReady() = 0;

  // The key table shared by every window; `key` and `modifiers` are the
  // toolkit's key code and modifier flags.
  virtual void HandleShortcutKey(int key, int modifiers) = 0;

  // A command that may have changed N, D or a cell has returned: one step
  // of the undo history, named `name`, that goes back to `before`.
  virtual void RecordStep(const std::string& /*name*/, const ViewPlace& /*before*/) {}
};

// One command as one step of the undo history: remembers where the user
// was and records the step when the command's scope ends. A command given
// while another one yields is part of the step of the one that yields.
class UndoStep {
 public:
  UndoStep(Workbench& workbench, std::string name)
      : workbench_(workbench), name_(std::move(name)), before_(ViewPlace::Of(workbench.State())) {}
  ~UndoStep() { workbench_.RecordStep(name_, before_); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  Workbench& workbench_;
  std::string name_;
  ViewPlace before_;
};

}  // namespace kelvora
