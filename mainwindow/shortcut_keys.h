#pragma once

#include <functional>

namespace kelvora {

class MainForm;
class ToolboxForm;

// The keyboard table shared by every window. Each window with key preview
// hands its key-down events here (the key code and modifier flags of the
// toolkit); the modifiers change nothing, so letters act alike in either
// case and with Shift or Ctrl. The key is not consumed: the focused control
// still receives it.
//
// Enter generates and sends the current sequence; Caps Lock toggles the
// four-way sizing pointer; Esc asks before ending the program; Space places
// and Delete removes the selection's edges; the arrows move the selection;
// D inverts "Dock windows"; G and T focus the main window and the Toolbox;
// P steps the grid pattern; S runs the Toolbox's empty command 9; F2 loads a
// matrix; F12 minimises a maximised main window and maximises it otherwise.
// While a long procedure runs, Enter, Space and Delete are refused like the
// other long commands and F2 like Load; the arrows, P, G, T and F12 stay live.
class ShortcutKeys {
 public:
  ShortcutKeys(MainForm& main, ToolboxForm& toolbox);

  // What Enter does in place of the core's generate-and-send (the Sequence
  // Generator window, which keeps its list in step).
  void SetSequenceSender(std::function<void()> sender) { sequence_sender_ = std::move(sender); }

  void Handle(int key, int modifiers);

 private:
  void SendSequence();
  void PlaceOrRemove(bool place);
  void ToggleSizingPointer();
  void AskToEnd();

  MainForm& main_;
  ToolboxForm& toolbox_;
  std::function<void()> sequence_sender_;
};

}  // namespace kelvora
