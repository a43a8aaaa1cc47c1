#pragma once

#include <QPointer>
#include <memory>

#include "analysis/properties_form.h"
#include "mainwindow/main_form.h"
#include "permutation/permutation_form.h"
#include "sequence/sequence_form.h"
#include "mainwindow/shortcut_keys.h"
#include "toolbox/toolbox_form.h"

namespace kelvora {

// The whole workbench: the main window with its tool windows attached and
// its Tools menu connected. The program owns one; GUI tests make their own.
class WorkbenchWindows {
 public:
  WorkbenchWindows();
  ~WorkbenchWindows();
  WorkbenchWindows(const WorkbenchWindows&) = delete;
  WorkbenchWindows& operator=(const WorkbenchWindows&) = delete;

  // Start-up: the first cell size from the Toolbox slider, the tool
  // windows shown, "50" written into the size box, the cursor at (1, 1).
  void Load();

  MainForm& Main() { return *main_; }
  ToolboxForm& Toolbox() { return *toolbox_; }
  PropertiesForm& Properties() { return *properties_; }
  SequenceForm& Sequence() { return *sequence_; }
  PermutationForm& Permutation() { return *permutation_; }
  ShortcutKeys& Keys() { return *keys_; }

 private:
  std::unique_ptr<MainForm> main_;
  std::unique_ptr<ShortcutKeys> keys_;
  // Owned by the main window as their parent.
  QPointer<ToolboxForm> toolbox_;
  QPointer<SequenceForm> sequence_;
  QPointer<PropertiesForm> properties_;
  QPointer<PermutationForm> permutation_;
};

}  // namespace kelvora
