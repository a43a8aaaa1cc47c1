/*
 * Runs the real windows through buttons, menu commands, keys and double-clicks, and checks the
 * undo step each action leaves behind. A test starts a workbench and, where dialogs may appear,
 * attaches an Answers object that replies in the user's place. It takes a Picture of the state
 * before and after a command; undo must bring back the first and redo the second. The texts and
 * enabled states of the undo and redo commands show which step is newest.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/matrix_files.h"
#include "core/undo_history.h"
#include "mainwindow/workbench_windows.h"
#include "toolbox/toolbox_form.h"

namespace kelvora {
namespace {

// Everything a step must bring back.
struct Picture {
  int GraphSize;
  int DoubleDegree;
  std::vector<std::uint8_t> Cells;
  // Part of the comparison, so an undo that restores the cells but not the place in the view
  // fails.
  ViewPlace Place;

  // Holds its own copy of the cells, so later commands on the same state do not change a picture
  // already taken.
  static Picture Of(const GraphState& state) {
    return {state.GraphSize, state.DoubleDegree, state.Matrix.RowMajorCells(),
            ViewPlace::Of(state)};
  }
  bool operator==(const Picture&) const = default;
};

// The handlers capture this, so an Answers object must stay at its address and be alive whenever
// the form asks something. Tests fill inputs and path before the command that needs them.
struct Answers {
  explicit Answers(MainForm& form) {
    form.Gui().SetMessageAnswerer(
        [this](const QString& text, const QString&, MessageIcon, MessageButtons) {
          // Messages are collected and answered with Ok at once, so none of them blocks the test;
          // a test can then demand an empty list or an exact count.
          messages << text;
          return MessageAnswer::Ok;
        });
    form.Gui().SetInputAnswerer([this](const QString&, const QString&) -> std::optional<std::string> {
      // Inputs are used up first in, first out. With none left the prompt gets no value, so an
      // unexpected extra question does not hang the test.
      if (inputs.empty()) return std::nullopt;
      const std::string next = inputs.front();
      inputs.erase(inputs.begin());
      return next;
    });
    // Reads path when the dialog is asked for, not when the handler is installed, so a case can
    // set it just before triggering the menu.
    form.SetFileDialogAnswerer(
        [this](const QString&, const QString&, const QString&, const QString&) { return path; });
  }
  QStringList messages;
  std::vector<std::string> inputs;
  QString path;
};

}  // namespace

class UndoTest : public QObject {
  Q_OBJECT

 private:
  // show() only asks the window system for the window, so the controls are laid out after it is
  // really exposed.
  static void Start(WorkbenchWindows& workbench) {
    workbench.Load();
    workbench.Main().resize(900, 700);
    workbench.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&workbench.Main()));
    workbench.Main().LayoutControls();
  }

  // A double-click on cell (row, col) of the unscrolled view.
  static void DoubleClick(MainForm& main, int row, int col) {
    // Rows and columns count from 1, and subtracting a half hits the middle of the cell. With a
    // cell size of 12, cell (3, 7) gives x = 78 and y = 30; the column goes into x, the row into
    // y.
    const int c = main.State().CellSize;
    main.PbxDoubleClick((col - 0.5) * c, (row - 0.5) * c);
  }

 private slots:
  void EveryCommandIsOneStepUndoneAndRedoneExactly() {
    QTemporaryDir folder;
    const QString loaded = folder.filePath(QStringLiteral("loaded.mdf"));
    const QString imported = folder.filePath(QStringLiteral("imported.txt"));
    const QString petersen = folder.filePath(QStringLiteral("petersen.g6"));
    {
      // The file closes at the end of this block, so its line is written out before a command
      // opens it.
      QFile file(petersen);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("IheA@GUAo\n");
    }
    {
      // Built without a window, so it touches no workbench's history. Its size of 17 differs from
      // the start-up size of 50, so loading or importing it has to change the size as well as the
      // cells.
      GraphState other;
      Host quiet;
      QVERIFY(bool(InitMatrix(other, quiet, 17, 8)));
      QVERIFY(other.Matrix.ToggleEdge(2, 9) == EditResult::Done);
      QVERIFY(bool(SaveMatrixFile(other, loaded.toStdString())));
      QVERIFY(bool(ExportMatrixText(other, imported.toStdString())));
    }
    // The setup may make steps of its own; only the command is measured, and its step must carry
    // exactly this name after "Undo ".
    struct Case {
      const char* step;
      std::function<void(WorkbenchWindows&, Answers&)> setup;
      std::function<void(WorkbenchWindows&, Answers&)> command;
    };
    const auto nothing = [](WorkbenchWindows&, Answers&) {};
    const auto complete = [](WorkbenchWindows& w, Answers&) { w.Toolbox().Cmd_Click(3); };
    // Rows 2 to 4 of every column, shown.
    const auto select_rows = [](WorkbenchWindows& w, Answers&) {
      // Writes the selection straight into the state instead of going through a command.
      GraphState& state = w.Main().State();
      state.CursorRow = 2;
      state.CursorCol = 1;
      state.SelRows = 3;
      state.SelCols = state.GraphSize;
      state.SelectionVisible = true;
    };
    const Case cases[] = {
        {"edit (3,7)", nothing, [](WorkbenchWindows& w, Answers&) { DoubleClick(w.Main(), 3, 7); }},
        {"AutoComplete", nothing, complete},
        {"Clear Matrix", complete, [](WorkbenchWindows& w, Answers&) { w.Toolbox().Cmd_Click(2); }},
        {"Swap R/C", complete,
         [](WorkbenchWindows& w, Answers& a) {
           // The swap asks twice, and these are the replies in order.
           a.inputs = {"4", "31"};
           w.Toolbox().Cmd_Click(13);
         }},
        {"size 26", complete,
         [](WorkbenchWindows& w, Answers&) { w.Toolbox().SetSizeText(QStringLiteral("26")); }},
        {"Load matrix", complete,
         [&](WorkbenchWindows& w, Answers& a) {
           a.path = loaded;
           w.Main().FileMenu(1)->trigger();
         }},
        {"Import matrix", complete,
         [&](WorkbenchWindows& w, Answers& a) {
           a.path = imported;
           w.Main().FileMenu(4)->trigger();
         }},
        {"Import graph6/sparse6", complete,
         [&](WorkbenchWindows& w, Answers& a) {
           a.path = petersen;
           w.Main().FileMenu(10)->trigger();
         }},
        {"Space (place edges)", select_rows,
         [](WorkbenchWindows& w, Answers&) { w.Main().HandleShortcutKey(Qt::Key_Space, 0); }},
        {"Delete (remove edges)",
         [&](WorkbenchWindows& w, Answers& a) {
           // The graph is completed first so that the selected rows hold edges to remove.
           complete(w, a);
           select_rows(w, a);
         },
         [](WorkbenchWindows& w, Answers&) { w.Main().HandleShortcutKey(Qt::Key_Delete, 0); }},
        {"Generate and send", nothing,  // the Enter key
         [](WorkbenchWindows& w, Answers&) { w.Main().HandleShortcutKey(Qt::Key_Return, 0); }},
        {"Arrange matrix",
         [](WorkbenchWindows& w, Answers& a) {
           // Swapping 1 and 9 in the completed graph puts it out of order, which gives the arrange
           // command something to change.
           w.Toolbox().Cmd_Click(3);
           a.inputs = {"1", "9"};
           w.Toolbox().Cmd_Click(13);
         },
         [](WorkbenchWindows& w, Answers&) { w.Main().ToolsMenu(2)->trigger(); }},
    };
    // A new workbench for each case keeps one command's steps out of the next one's history.
    for (const Case& c : cases) {
      WorkbenchWindows workbench;
      Start(workbench);
      MainForm& main = workbench.Main();
      Answers answers(main);
      c.setup(workbench, answers);
      // Cases without a selection of their own get one here, before the first picture is taken, so
      // it belongs to the state that undo has to restore.
      if (!main.State().SelectionVisible) {
        main.State().CursorRow = 5;
        main.State().SelRows = 3;
        main.State().SelectionVisible = true;
      }
      const Picture before = Picture::Of(main.State());
      c.command(workbench, answers);
      QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join(QLatin1Char('\n'))));
      const Picture after = Picture::Of(main.State());
      // Had the command done nothing, undo and redo would match trivially, so a real change is
      // demanded first.
      QVERIFY2(!(after == before), c.step);
      QCOMPARE(main.UndoCommand()->text(), QStringLiteral("Undo ") + QString::fromUtf8(c.step));
      QVERIFY(main.UndoCommand()->isEnabled());
      QVERIFY(!main.RedoCommand()->isEnabled());

      // A single undo must reach the earlier picture. A command recorded as two steps would stop
      // halfway and fail here.
      main.UndoCommand()->trigger();
      QVERIFY2(Picture::Of(main.State()) == before, c.step);
      // The undone step keeps its name and moves over to the redo command.
      QCOMPARE(main.RedoCommand()->text(), QStringLiteral("Redo ") + QString::fromUtf8(c.step));
      main.RedoCommand()->trigger();
      QVERIFY2(Picture::Of(main.State()) == after, c.step);
      QVERIFY(answers.messages.isEmpty());
    }
  }

  void CommandsThatChangeNothingMakeNoStep() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    Answers answers(main);
    // The start-up matrix is no step.
    QVERIFY(!main.UndoCommand()->isEnabled());
    QCOMPARE(main.UndoCommand()->text(), QStringLiteral("Undo"));
    workbench.Toolbox().Cmd_Click(6);  // Vacancies only counts
    workbench.Toolbox().Cmd_Click(5);  // Draw Map only draws
    answers.inputs = {"0"};            // a refused swap
    workbench.Toolbox().Cmd_Click(13);
    DoubleClick(main, 4, 4);           // the diagonal holds no edge
    QVERIFY(!main.UndoCommand()->isEnabled());

    workbench.Toolbox().Cmd_Click(3);
    // Had this second run been recorded, the one undo below would leave another step and the
    // command would still be enabled.
    workbench.Toolbox().Cmd_Click(3);  // the graph is complete: nothing placed
    main.UndoCommand()->trigger();
    QVERIFY(!main.UndoCommand()->isEnabled());
    QCOMPARE(main.State().Matrix, CellMatrix(50));
  }

  void UndoIsRefusedWhileAProcedureRuns() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    DoubleClick(main, 2, 5);
    // D = 70: every placement of the run fits its cell codes.
    workbench.Toolbox().SetSizeText(QStringLiteral("1226"));
    // Taken after the resize, so undoing the run must lead back to the empty matrix of size 1226
    // and not to the size before it.
    const Picture before = Picture::Of(main.State());
    Answers answers(main);
    bool ran_while_busy = false;
    auto* poll = new QTimer(&main);
    // A zero timer fires whenever events are processed, so it gets its turn inside Cmd_Click only
    // while the run lets events through. It waits for Busy and stops itself before trying the
    // undo, so exactly one refusal is expected.
    QObject::connect(poll, &QTimer::timeout, &main, [&] {
      if (!main.State().Busy()) return;
      poll->stop();
      ran_while_busy = true;
      main.UndoCommand()->trigger();
    });
    poll->start(0);
    workbench.Toolbox().Cmd_Click(3);
    // Proves that the undo was tried during the run.
    QVERIFY(ran_while_busy);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].contains(QStringLiteral("still running")),
             qPrintable(answers.messages[0]));
    // The whole run is the newest step; before it, the new size.
    QCOMPARE(main.UndoCommand()->text(), QStringLiteral("Undo AutoComplete"));
    // Once the run is over the same command works again and takes back all its placements
    // together, which uncovers the size step.
    main.UndoCommand()->trigger();
    QVERIFY(Picture::Of(main.State()) == before);
    QCOMPARE(main.UndoCommand()->text(), QStringLiteral("Undo size 1226"));
  }

  void TheKeysOfEveryEditorWork() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    DoubleClick(main, 3, 7);
    const Picture edited = Picture::Of(main.State());
    // Window shortcuts are matched only in the active window.
    main.activateWindow();
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(main.State().Matrix(3, 7), 0);
    QTest::keyClick(&main, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(Picture::Of(main.State()) == edited);
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
    // The undo just before gives Ctrl+Shift+Z something to redo, so it is tested as a second redo
    // key beside Ctrl+Y.
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(Picture::Of(main.State()) == edited);
  }
};

}  // namespace kelvora

// Starts the application and runs the slots; the moc output follows because the test class is
// declared in this .cpp file.
QTEST_MAIN(kelvora::UndoTest)
#include "undo_test.moc"
