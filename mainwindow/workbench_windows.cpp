/*
 * Creates the main window first, then the four tool windows with it as Qt parent, and joins them
 * through callbacks. The callbacks that reach a form hold a QPointer copy, which turns null once
 * the form is destroyed, so a late call does nothing. The destructor takes the parts down so that
 * the main window outlives the forms that refer to it.
 */
#include "mainwindow/workbench_windows.h"

#include "analysis/tools_menu.h"
#include "mainwindow/program_folders.h"

namespace kelvora {

WorkbenchWindows::WorkbenchWindows() : main_(std::make_unique<MainForm>()) {
  MainForm& main = *main_;
  toolbox_ = new ToolboxForm(main, &main);
  sequence_ = new SequenceForm(main, &main);
  sequence_->SetSequenceFolder(ProgramFolder(QStringLiteral("Seq")));
  sequence_->SetCellSizeMinimumRaiser([toolbox = toolbox_](int minimum) {
    if (toolbox != nullptr) toolbox->RaiseCellSizeMinimum(minimum);
  });
  // The panel exists before the first matrix, whose labels it shows.
  properties_ = new PropertiesForm(main, &main);
  main.RegisterToolWindow(ToolWindow::Toolbox, toolbox_);
  main.RegisterToolWindow(ToolWindow::Sequence, sequence_);
  main.RegisterToolWindow(ToolWindow::Properties, properties_);
  permutation_ = new PermutationForm(main, &main);
  // Holding the main window by reference works because the destructor deletes this form while
  // `main_` still exists.
  permutation_->SetFileDialog([&main](const QString& mode, const QString& title,
                                      const QString& folder, const QString& filter) {
    return main.ShowFileDialog(mode, title, folder, filter);
  });
  main.Gui().SetPermutationGridSink(
      [permutation = permutation_](int row, int col, const std::string& text) {
        if (permutation != nullptr) permutation->SetGridText(row, col, text);
      });
  main.RegisterToolWindow(ToolWindow::Permutation, permutation_);
  main.SetPropertyLabelSink([properties = properties_](int index, const std::string& text) {
    if (properties != nullptr) properties->SetValueLabel(index, QString::fromStdString(text));
  });
  keys_ = std::make_unique<ShortcutKeys>(main, *toolbox_);
  // Enter sends through the window, which keeps its list in step.
  keys_->SetSequenceSender([sequence = sequence_] {
    if (sequence != nullptr) sequence->GenerateAndSend();
  });
  // This captures a plain pointer, which does not turn null, so the destructor must clear the
  // handler before `keys_` goes.
  main.SetShortcutKeyHandler([keys = keys_.get()](int key, int modifiers) {
    keys->Handle(key, modifiers);
  });
  main.SetCellSizeStepper([toolbox = toolbox_](int steps) {
    if (toolbox != nullptr) toolbox->StepCellSize(steps);
  });
  main.Gui().SetToolboxCaptionSink([toolbox = toolbox_](const std::string& text) {
    if (toolbox != nullptr) toolbox->setWindowTitle(QString::fromStdString(text));
  });
  main.SetMatrixStarter([toolbox = toolbox_] {
    if (toolbox != nullptr) toolbox->SetSizeText(QStringLiteral("50"));
  });
  // `index` is captured by value, one per menu entry. The undo step is a local of the handler, so
  // it spans both the command and the redraw.
  for (int index = kToolsVerifyMatrix; index <= kToolsGaussReduction; ++index) {
    QObject::connect(main.ToolsMenu(index), &QAction::triggered, &main, [&main, index] {
      UndoStep step(main, ToolsMenuCaption(index));
      if (RunToolsCommand(main.State(), main.ProcedureHost(), index) ==
          ToolsFollowUp::RedrawMatrix) {
        main.RedrawMatrix();
      }
    });
  }
}

WorkbenchWindows::~WorkbenchWindows() {
  // Members are destroyed in reverse order, `keys_` before `main_`, which would leave the handler
  // with a dangling pointer.
  main_->SetShortcutKeyHandler(nullptr);
  // The tool windows go first, while the main window, whose state and host
  // they use, is still whole.
  delete toolbox_;
  // Deleting a child takes it off its parent's list, so the main window does not delete it again.
  delete sequence_;
  delete properties_;
  delete permutation_;
}

void WorkbenchWindows::Load() {
  main_->SetFirstCellSize(toolbox_->CellSizeValue());
  main_->Load();
}

}  // namespace kelvora
