/*
 * Drives the main window, toolbox and sequence window through Qt Test and checks what a user would
 * see: visible windows, button states, pixels, menu texts and undo steps. Each slot builds its own
 * WorkbenchWindows and calls Start before it touches a control, then works through clicks and
 * through the GraphState held by the main window. The last test depends on the send letting events
 * run while it works.
 */
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "mainwindow/workbench_windows.h"
#include "sequence/sequence_list_box.h"
#include "tests/gui/pixels.h"
#include "view/view_geometry.h"

namespace kelvora {

class SequenceWorkbenchTest : public QObject {
  Q_OBJECT

 private:
  static void Start(WorkbenchWindows& workbench) {
    workbench.Load();
    workbench.Main().resize(900, 700);
    workbench.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&workbench.Main()));
    workbench.Main().LayoutControls();
  }

 private slots:
  void StartUpShowsTheIdleWindowAndClosingOnlyHidesIt() {
    WorkbenchWindows workbench;
    Start(workbench);
    SequenceForm& form = workbench.Sequence();
    MainForm& main = workbench.Main();
    QVERIFY(form.isVisible());
    QCOMPARE(main.RegisteredToolWindow(ToolWindow::Sequence), &form);
    QCOMPARE(main.State().Queue.FrontText(), std::string("Sequence empty"));
    form.Lst()->Refresh();
    QVERIFY(!form.Lst()->isEnabled());
    QVERIFY(!form.Cmd(2)->isEnabled());

    form.Opt(0)->click();
    form.Cmd(1)->click();
    const std::size_t queued = main.State().Queue.size();
    // The count is the yardstick for the end of the test: hiding and showing the window must leave
    // the same 85 items queued.
    QCOMPARE(queued, std::size_t{85});
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(!main.ViewMenu(4)->isChecked());
    main.ViewMenu(4)->trigger();
    QVERIFY(form.isVisible());
    QCOMPARE(main.State().Queue.size(), queued);
  }

  void ASentEdgeShowsInTheView() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    GraphState& state = main.State();
    state.Queue.Clear();
    state.Queue.AppendCell(2, 5);
    // The cell went straight into the queue, not through the generate button, and click() on a
    // disabled button does nothing.
    workbench.Sequence().Cmd(2)->setEnabled(true);
    workbench.Sequence().Cmd(2)->click();
    QCOMPARE(int(state.Matrix(2, 5)), 1);
    // The centre of cell (2, 5) carries the edge's circle after the redraw.
    const int c = state.CellSize;
    const QImage& image = main.Pbx().PersistentImage();
    // The column gives x and the row y: with a cell size of 10 the point is (44, 14), the middle
    // of x 40..49 and y 10..19.
    QCOMPARE(At(image, 5 * c - c / 2 - 1, 2 * c - c / 2 - 1), kEdgeColour);

    // The send is one step of the undo history, and so are Put and Fill.
    QCOMPARE(main.UndoCommand()->text(), QStringLiteral("Undo Send Sequence"));
    state.Stamp = {{1, 1}, {2, 2}};
    state.CursorRow = 3;
    state.CursorCol = 9;
    // Stamp offsets count from 1, so with the cursor at (3, 9) the stamp cell (2, 2) lands on (4,
    // 10).
    workbench.Sequence().Cmd(4)->click();
    QCOMPARE(int(state.Matrix(4, 10)), 1);
    QCOMPARE(main.UndoCommand()->text(), QStringLiteral("Undo Put"));
    // Undo goes back from the newest step: first the Put with both its edges, then the send.
    main.UndoCommand()->trigger();
    QCOMPARE(int(state.Matrix(4, 10)), 0);
    main.UndoCommand()->trigger();
    QCOMPARE(int(state.Matrix(2, 5)), 0);
  }

  void AClickOnAFileRaisesTheCellSizeMinimum() {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Sequence.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1,2\r\n");
    file.close();
    WorkbenchWindows workbench;
    Start(workbench);
    SequenceForm& form = workbench.Sequence();
    form.SetSequenceFolder(folder.path());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Flb()->count(), 1);
    workbench.Toolbox().Sld()->setMinimum(2);
    QTest::mouseClick(form.Flb()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form.Flb()->visualItemRect(form.Flb()->item(0)).center());
    QCOMPARE(workbench.Toolbox().Sld()->minimum(), 5);
    QCOMPARE(workbench.Main().State().Stamp, (std::vector<StampCell>{{1, 2}}));
  }

  void ClosingTheProgramDuringASendEndsCleanly() {
    WorkbenchWindows workbench;
    Start(workbench);
    MainForm& main = workbench.Main();
    workbench.Toolbox().SetSizeText(QStringLiteral("1226"));
    GraphState& state = main.State();
    QCOMPARE(int(state.GraphSize), 1226);
    state.CursorRow = 1;
    state.SelRows = 1226;
    SequenceForm& form = workbench.Sequence();
    form.Opt(10)->click();
    form.Cmd(1)->click();
    QSignalSpy closed(&main, &MainForm::WindowClosed);
    bool closed_while_sending = false;
    auto* poll = new QTimer(&main);
    QObject::connect(poll, &QTimer::timeout, &main, [&, poll] {
      // The timer fires only while events are processed, so a tick that finds Busy() set runs
      // inside the click on Cmd(2) below. Ticks outside a send are passed over, and stopping the
      // timer keeps close() to one call.
      if (!state.Busy()) return;
      poll->stop();
      closed_while_sending = true;
      main.close();
    });
    poll->start(0);
    form.Cmd(2)->click();
    QVERIFY(closed_while_sending);
    QVERIFY(!state.Busy());
    QVERIFY(!state.Queue.empty());  // stopped before the end
    CellMatrix rebuilt = state.Matrix;
    QVERIFY(rebuilt.RebuildPathCounts() == EditResult::Done);
    QVERIFY(rebuilt == state.Matrix);
    // The signal may arrive after the click has returned, so this check keeps the event loop
    // running while it waits.
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!main.isVisible());
  }
};

}  // namespace kelvora

QTEST_MAIN(kelvora::SequenceWorkbenchTest)
#include "sequence_workbench_test.moc"
