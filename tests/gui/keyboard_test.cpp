#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "analysis/properties_form.h"
#include "core/matrix_files.h"
#include "mainwindow/workbench_windows.h"
#include "toolbox/toolbox_form.h"
#include "view/view_geometry.h"

namespace kelvora {
namespace {

// Remembers the message boxes, answering Yes/No questions with `answer`,
// and answers the file dialog with `path`.
struct Answers {
  explicit Answers(MainForm& form) {
    form.Gui().SetMessageAnswerer(
        [this](const QString& text, const QString& caption, MessageIcon, MessageButtons buttons) {
          messages << text;
          captions << caption;
          return buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
        });
    form.SetFileDialogAnswerer(
        [this](const QString&, const QString&, const QString&, const QString&) { return path; });
  }
  QStringList messages;
  QStringList captions;
  MessageAnswer answer = MessageAnswer::No;
  QString path;
};

// Runs `action` once from the event loop as soon as a long procedure runs.
void DuringTheRun(MainForm& form, std::function<void()> action, bool& ran_while_busy) {
  auto* poll = new QTimer(&form);
  QObject::connect(poll, &QTimer::timeout, &form,
                   [&form, poll, action = std::move(action), &ran_while_busy] {
                     if (!form.State().Busy()) return;
                     poll->stop();
                     poll->deleteLater();
                     ran_while_busy = true;
                     action();
                   });
  poll->start(0);
}

int EdgeCells(const CellMatrix& matrix) {
  int count = 0;
  for (int r = 1; r <= matrix.size(); ++r) {
    for (int c = 1; c <= matrix.size(); ++c) count += matrix(r, c) == 1;
  }
  return count;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private:
  static void Start(WorkbenchWindows& workbench, QSize size = QSize(1000, 700)) {
    workbench.Load();
    workbench.Main().resize(size);
    workbench.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&workbench.Main()));
    QTRY_COMPARE(workbench.Main().ClientArea().size(),
                 workbench.Main().ClientArea().size().expandedTo(QSize(1, 1)));
    workbench.Main().LayoutControls();
  }
  // A key pressed in `widget`, one at a time through the event loop.
  static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
    QCoreApplication::processEvents();
  }

 private slots:
  void EveryWindowHandsItsKeysToTheTable() {
    WorkbenchWindows workbench;
    Start(workbench);
    ToolboxForm& toolbox = workbench.Toolbox();
    // P, pressed in the main window, in the Toolbox's size box (where the
    // letter itself is dropped) and on a button of Graph Properties, steps
    // the grid pattern; the third press returns to the first option.
    QWidget* properties_button = workbench.Properties().findChild<QPushButton*>();
    QVERIFY(properties_button != nullptr);
    const struct {
      QWidget* where;
      Qt::KeyboardModifiers modifiers;
      int pattern;
    } presses[] = {{&workbench.Main().Pbx(), Qt::NoModifier, 2},
                   {toolbox.Tbx(), Qt::ShiftModifier, 3},
                   {properties_button, Qt::ControlModifier, 1}};
    for (const auto& press : presses) {
      Press(press.where, Qt::Key_P, press.modifiers);
      QCOMPARE(toolbox.SelectedGridPattern(), press.pattern);
    }
    QCOMPARE(toolbox.Tbx()->text(), QStringLiteral("50"));
    // S: the empty command 9 leaves the ready state behind.
    Press(&workbench.Main().Pbx(), Qt::Key_S);
    QCOMPARE(workbench.Main().Stb().PanelText("Status"), QStringLiteral("Status: Ready  "));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Caps Lock: the sizing pointer, then the arrow again.
    Press(toolbox.Sld(), Qt::Key_CapsLock);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    Press(&workbench.Main().Pbx(), Qt::Key_CapsLock);
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void DInvertsDockWindowsWithoutMovingAnything() {
    WorkbenchWindows workbench;
    Start(workbench);
    QWidget* toolbox = &workbench.Toolbox();
    QAction* dock = workbench.Main().ViewMenu(1);
    QVERIFY(dock->isChecked());
    const QPoint docked = toolbox->pos();
    bool expected = true;
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers()}) {
      Press(workbench.Toolbox().Tbx2(), Qt::Key_D, modifiers);
      expected = !expected;
      QCOMPARE(dock->isChecked(), expected);
      QCOMPARE(toolbox->pos(), docked);
    }
  }

  void DockingFollowsResizesWhileMarked() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    QWidget& toolbox = workbench.Toolbox();
    QWidget& properties = workbench.Properties();
    const auto docked_toolbox = [&] {
      const QPoint corner = main.frameGeometry().topLeft();
      return QPoint(corner.x() + main.ClientArea().width() - toolbox.frameGeometry().width() -
                        TwipsToPixels(300, main.logicalDpiX()),
                    corner.y() + main.ClientArea().height() - toolbox.frameGeometry().height() -
                        TwipsToPixels(10, main.logicalDpiY()));
    };
    // Sizes that leave the docked places on the screen (the offscreen one
    // is small); places off it are a case of their own below.
    for (QSize size : {QSize(780, 560), QSize(700, 520), QSize(640, 480)}) {
      main.resize(size);
      QTRY_COMPARE(main.ClientArea().width(), size.width());
      QTRY_COMPARE(toolbox.pos(), docked_toolbox());
      // Graph Properties heads the column above the Toolbox (and the
      // Sequence Generator's place between them when it is there).
      QVERIFY(properties.frameGeometry().bottom() < toolbox.frameGeometry().top());
      QCOMPARE(properties.frameGeometry().right(), main.frameGeometry().left() +
                                                       main.ClientArea().width() - 1 -
                                                       TwipsToPixels(300, main.logicalDpiX()));
      // The view, the rulers and the scroll bars stay flush.
      QCOMPARE(main.Pbx().geometry().right() + 1, main.Vsb().x());
      QCOMPARE(main.Pbx().geometry().bottom() + 1, main.Hsb().y());
      QCOMPARE(main.Pbx2().width(), main.Pbx().width());
      QCOMPARE(main.Pbx3().height(), main.Pbx().height());
      QCOMPARE(main.Hsb().geometry().bottom() + 1, main.Stb().y());
    }
    // A main window larger than the screen: the docked windows stay on it.
    main.resize(main.screen()->availableGeometry().size() + QSize(300, 200));
    QTRY_VERIFY(main.ClientArea().width() > main.screen()->availableGeometry().width());
    main.LayoutControls();
    for (QWidget* window : {&toolbox, &properties}) {
      QVERIFY(main.screen()->availableGeometry().contains(window->frameGeometry()));
    }
    // Unmarked: a moved window stays where it was put.
    main.ViewMenu(1)->trigger();
    QVERIFY(!main.ViewMenu(1)->isChecked());
    toolbox.move(toolbox.pos() - QPoint(100, 50));
    const QPoint moved = toolbox.pos();
    main.resize(720, 540);
    QTRY_COMPARE(main.ClientArea().width(), 720);
    QCoreApplication::processEvents();
    QCOMPARE(toolbox.pos(), moved);
    // Marked again: docked at once.
    main.ViewMenu(1)->trigger();
    QVERIFY(main.ViewMenu(1)->isChecked());
    QCOMPARE(toolbox.pos(), docked_toolbox());
  }

  void ClosingAToolWindowHidesItAndItsItemShowsItAgain() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    PropertiesForm& properties = workbench.Properties();
    QVERIFY(main.ViewMenu(1)->isChecked());
    QCOMPARE(main.ViewMenu(3)->text(), QStringLiteral("Show Toolbox"));
    workbench.Toolbox().SetSizeText(QStringLiteral("10"));
    auto figures = [&properties] {
      QStringList shown;
      for (const QLabel* label : properties.findChildren<QLabel*>()) shown << label->text();
      return shown;
    };
    const QStringList before = figures();
    const QPoint place = properties.pos();
    QVERIFY(!properties.close());  // the close box: hidden, not closed
    QVERIFY(!properties.isVisible());
    QVERIFY(!main.ViewMenu(5)->isChecked());
    main.ViewMenu(5)->trigger();
    QVERIFY(main.ViewMenu(5)->isChecked());
    QVERIFY(properties.isVisible());
    QCOMPARE(figures(), before);
    QCOMPARE(properties.pos(), place);
    // The same through the item alone, for the Toolbox.
    const QPoint toolbox_place = workbench.Toolbox().pos();
    main.ViewMenu(3)->trigger();
    QVERIFY(!workbench.Toolbox().isVisible());
    main.ViewMenu(3)->trigger();
    QVERIFY(workbench.Toolbox().isVisible());
    QCOMPARE(workbench.Toolbox().pos(), toolbox_place);
  }

  void TAndGShowWhatIsHiddenThenFocusIt() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    main.ViewMenu(3)->trigger();  // the Toolbox hidden
    QVERIFY(!workbench.Toolbox().isVisible());
    Press(&main.Pbx(), Qt::Key_T);
    QVERIFY(workbench.Toolbox().isVisible());
    QVERIFY(main.ViewMenu(3)->isChecked());
    QTRY_VERIFY(workbench.Toolbox().isActiveWindow());
    Press(workbench.Toolbox().Sld(), Qt::Key_G);
    QTRY_VERIFY(main.isActiveWindow());
    // G restores a minimised main window.
    main.showMinimized();
    QTRY_VERIFY(main.isMinimized());
    Press(workbench.Toolbox().Tbx(), Qt::Key_G);
    QTRY_VERIFY(!main.isMinimized());
    // F12: maximised becomes minimised, any other state maximised.
    main.showNormal();
    Press(&main.Pbx(), Qt::Key_F12);
    QTRY_VERIFY(main.isMaximized());
    Press(&main.Pbx(), Qt::Key_F12);
    QTRY_VERIFY(main.isMinimized());
  }

  void EscapeAsksBeforeEndingTheProgram() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    Answers answers(main);
    QSignalSpy closed(&main, &MainForm::WindowClosed);
    QVERIFY(main.State().Matrix.ToggleEdge(1, 2) == EditResult::Done);
    const CellMatrix before = main.State().Matrix;
    Press(workbench.Toolbox().Cmd(3), Qt::Key_Escape);  // answered No
    QCOMPARE(answers.messages,
             QStringList{QStringLiteral("Are you sure you want to end the application?")});
    QCOMPARE(answers.captions, QStringList{QStringLiteral("Warning!")});
    QVERIFY(main.isVisible());
    QVERIFY(workbench.Toolbox().isVisible());
    QVERIFY(main.State().Matrix == before);
    QCOMPARE(closed.count(), 0);
    answers.answer = MessageAnswer::Yes;
    Press(&main.Pbx(), Qt::Key_Escape);
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!main.isVisible());
  }

  void SpaceDeleteAndArrowsWorkOnTheSelection() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    GraphState& state = main.State();
    // Rows 1..2 by columns 1..3 at N = 5.
    workbench.Toolbox().SetSizeText(QStringLiteral("5"));
    state.CursorRow = 1;
    state.CursorCol = 1;
    state.SelRows = 2;
    state.SelCols = 3;
    state.SelectionVisible = true;
    Press(workbench.Toolbox().Tbx3(), Qt::Key_Space);
    QCOMPARE(EdgeCells(state.Matrix), 4);  // 1-2 and 1-3, each twice
    QCOMPARE(int(state.Matrix(2, 3)), 2);
    // Delete in the Toolbox's size box also edits the box; the edges of a
    // 1 x 1 selection on (1, 2) go, and nothing else.
    state.CursorCol = 2;
    state.SelRows = 1;
    state.SelCols = 1;
    Press(workbench.Toolbox().Tbx(), Qt::Key_Delete);
    QCOMPARE(EdgeCells(state.Matrix), 2);
    QCOMPARE(int(state.Matrix(1, 2)), 0);
    // The arrows move the 1 x 1 selection and redraw.
    Press(&main.Pbx(), Qt::Key_Down);
    Press(&main.Pbx(), Qt::Key_Right);
    QCOMPARE(int(state.CursorRow), 2);
    QCOMPARE(int(state.CursorCol), 3);
    Press(&main.Pbx(), Qt::Key_Left);
    Press(&main.Pbx(), Qt::Key_Left);
    Press(&main.Pbx(), Qt::Key_Left);  // refused in the first visible column
    QCOMPARE(int(state.CursorCol), 1);
    QCOMPARE(main.Stb().PanelText("Position"), QStringLiteral("Position: (2,1)  "));
  }

  void EnterInAToolWindowsTextBoxSendsASequence() {
    WorkbenchWindows workbench;
    Start(workbench);
    GraphState& state = workbench.Main().State();
    QCOMPARE(EdgeCells(state.Matrix), 0);
    Press(workbench.Toolbox().Tbx2(), Qt::Key_Return);
    QVERIFY(EdgeCells(state.Matrix) > 0);
    CellMatrix rebuilt = state.Matrix;
    QVERIFY(rebuilt.RebuildPathCounts() == EditResult::Done);
    QVERIFY(rebuilt == state.Matrix);
    QVERIFY(!state.Busy());
  }

  void DuringARunTheEditingKeysAreRefusedAndTheRestStayLive() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    workbench.Toolbox().SetSizeText(QStringLiteral("1226"));
    Answers answers(main);
    // A matrix that F2 would load.
    QTemporaryDir folder;
    answers.path = folder.filePath(QStringLiteral("small.mdf"));
    {
      GraphState small;
      Host quiet;
      QVERIFY(bool(InitMatrix(small, quiet, 10, 6)));
      QVERIFY(bool(SaveMatrixFile(small, answers.path.toStdString())));
    }
    GraphState& state = main.State();
    state.CursorRow = 5;
    state.CursorCol = 5;
    state.SelRows = 2;
    state.SelCols = 2;
    state.SelectionVisible = true;
    bool ran_while_busy = false;
    int pattern_during_run = 0;
    int row_during_run = 0;
    DuringTheRun(
        main,
        [&] {
          for (Qt::Key key : {Qt::Key_Space, Qt::Key_Delete, Qt::Key_Return, Qt::Key_F2}) {
            QTest::keyClick(&main.Pbx(), key);
          }
          QTest::keyClick(&main.Pbx(), Qt::Key_Down);
          QTest::keyClick(workbench.Toolbox().Sld(), Qt::Key_P);
          row_during_run = state.CursorRow;
          pattern_during_run = workbench.Toolbox().SelectedGridPattern();
        },
        ran_while_busy);
    workbench.Toolbox().Cmd_Click(3);
    QVERIFY(ran_while_busy);
    QCOMPARE(answers.messages.size(), 4);
    for (const QString& message : answers.messages) {
      QVERIFY2(message.contains(QStringLiteral("AutoComplete")) &&
                   message.contains(QStringLiteral("running")),
               qPrintable(message));
    }
    QCOMPARE(row_during_run, 7);
    QCOMPARE(pattern_during_run, 2);
    QCOMPARE(int(state.GraphSize), 1226);
    CellMatrix rebuilt = state.Matrix;
    QVERIFY(rebuilt.RebuildPathCounts() == EditResult::Done);
    QVERIFY(rebuilt == state.Matrix);
  }
};

}  // namespace kelvora

QTEST_MAIN(kelvora::KeyboardTest)
#include "keyboard_test.moc"
