#pragma once

#include "core/graph_state.h"
#include "core/host.h"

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
};

}  // namespace kelvora
