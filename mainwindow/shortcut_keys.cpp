#include "mainwindow/shortcut_keys.h"

#include <QAction>
#include <QApplication>
#include <QCursor>

#include "mainwindow/main_form.h"
#include "mainwindow/selection_keys.h"
#include "sequence/sequence_patterns.h"
#include "toolbox/toolbox_form.h"

namespace kelvora {

ShortcutKeys::ShortcutKeys(MainForm& main, ToolboxForm& toolbox) : main_(main), toolbox_(toolbox) {}

void ShortcutKeys::Handle(int key, int /*modifiers*/) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SendSequence();
      return;
    case Qt::Key_CapsLock:
      ToggleSizingPointer();
      return;
    case Qt::Key_Escape:
      AskToEnd();
      return;
    case Qt::Key_Space:
      PlaceOrRemove(true);
      return;
    case Qt::Key_Delete:
      PlaceOrRemove(false);
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
      const ArrowKey arrow = key == Qt::Key_Left    ? ArrowKey::Left
                             : key == Qt::Key_Up    ? ArrowKey::Up
                             : key == Qt::Key_Right ? ArrowKey::Right
                                                    : ArrowKey::Down;
      // A refused move still redraws.
      (void)MoveSelection(main_.State(), arrow);
      main_.RedrawMatrix();
      return;
    }
    case Qt::Key_D:
      // Takes effect at the next resize.
      main_.ViewMenu(1)->setChecked(!main_.ViewMenu(1)->isChecked());
      return;
    case Qt::Key_G:
      main_.FocusMainWindow();
      return;
    case Qt::Key_P:
      toolbox_.StepGridPattern();
      return;
    case Qt::Key_S:
      toolbox_.Cmd_Click(9);
      return;
    case Qt::Key_T:
      main_.FocusToolWindow(ToolWindow::Toolbox);
      return;
    case Qt::Key_F2:
      // The dialog, the load (refused while a procedure runs) and the
      // redraw, also when cancelled: File > Load matrix... itself.
      main_.FileMenu(1)->trigger();
      return;
    case Qt::Key_F12:
      main_.ToggleMaximised();
      return;
    default:
      return;
  }
}

void ShortcutKeys::SendSequence() {
  if (sequence_sender_) {
    sequence_sender_();
    return;
  }
  GraphState& state = main_.State();
  Host& host = main_.ProcedureHost();
  UndoStep step(main_, "Enter (send the sequence)");
  const SequenceRun run = GenerateAndSendSequence(state, host);
  if (run.end == SequenceEnd::Refused) host.ShowRefusal(run.message);
}

void ShortcutKeys::PlaceOrRemove(bool place) {
  GraphState& state = main_.State();
  Host& host = main_.ProcedureHost();
  if (state.Busy()) {
    // Refused before anything is drawn, like every other long command.
    host.ShowRefusal(LongProcedureGuard(state, "").Refusal().message());
    return;
  }
  UndoStep step(main_, place ? "Space (place edges)" : "Delete (remove edges)");
  const RunResult result =
      place ? PlaceSelectionEdges(state, host) : RemoveSelectionEdges(state, host);
  switch (result.end) {
    case RunEnd::Finished:
      main_.RedrawMatrix();
      return;
    case RunEnd::Refused:
      host.ShowRefusal(result.refusal);
      return;
    case RunEnd::Stopped:  // the program is closing
      return;
  }
}

void ShortcutKeys::ToggleSizingPointer() {
  // The pointer of the whole application; the working state sets its own
  // hourglass and arrow.
  const QCursor* pointer = QApplication::overrideCursor();
  if (pointer == nullptr || pointer->shape() == Qt::ArrowCursor) {
    if (pointer == nullptr) {
      QApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
    } else {
      QApplication::changeOverrideCursor(QCursor(Qt::SizeAllCursor));
    }
    return;
  }
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

void ShortcutKeys::AskToEnd() {
  if (main_.ProcedureHost().ShowMessage("Are you sure you want to end the application?", "Warning!",
                                        MessageIcon::None,
                                        MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  // No window is asked; a procedure that yields stops at its next yield.
  main_.close();
}

}  // namespace kelvora
