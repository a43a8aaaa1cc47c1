#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "analysis/properties_form.h"
#include "core/matrix_files.h"
#include "mainwindow/workbench_windows.h"
#include "toolbox/matrix_scans.h"
#include "toolbox/random_fill.h"
#include "toolbox/toolbox_form.h"

namespace kelvora {
namespace {

// Remembers the message boxes and answers the file dialog with `path`.
struct Answers {
  explicit Answers(MainForm& form) {
    form.Gui().SetMessageAnswerer(
        [this](const QString& text, const QString&, MessageIcon, MessageButtons) {
          messages << text;
          return MessageAnswer::Ok;
        });
    form.SetFileDialogAnswerer(
        [this](const QString&, const QString&, const QString&, const QString&) { return path; });
  }
  QStringList messages;
  QString path;
};

// Runs `action` once from the event loop, as soon as a long procedure
// is running and yields (the working status yields once before it starts).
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

}  // namespace

namespace testing {
// Keeps the values written into the properties panel.
struct LabelRecorder : Host {
  void SetPropertyLabel(int index, const std::string& text) override { labels[index] = text; }
  std::map<int, std::string> labels;
};
}  // namespace testing

class WorkbenchTest : public QObject {
  Q_OBJECT

 private:
  static void Start(WorkbenchWindows& workbench) {
    workbench.Load();
    workbench.Main().resize(900, 700);
    workbench.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&workbench.Main()));
    workbench.Main().LayoutControls();
  }

  // A matrix big enough that AutoComplete yields many times; its D (70) is
  // even, so that the run places every edge it tries.
  static constexpr int kRoom = 1226;
  static void MakeRoom(WorkbenchWindows& workbench) {
    workbench.Toolbox().SetSizeText(QString::number(kRoom));
    QCOMPARE(int(workbench.Main().State().GraphSize), kRoom);
  }

 private slots:
  void StartUpSizesTheMatrixThroughTheToolbox() {
    WorkbenchWindows workbench;
    Start(workbench);
    const GraphState& state = workbench.Main().State();
    QCOMPARE(state.GraphSize, 50);
    QCOMPARE(state.DoubleDegree, 14);
    QCOMPARE(int(state.CellSize), workbench.Toolbox().CellSizeValue());
    QCOMPARE(workbench.Toolbox().Tbx()->text(), QStringLiteral("50"));
    QVERIFY(workbench.Toolbox().isVisible());
    QVERIFY(workbench.Properties().isVisible());
    // The panel shows what the first reallocation wrote.
    const QStringList expected = {QStringLiteral("50"), QStringLiteral("7"),
                                  QStringLiteral("2500"), QStringLiteral("0"),
                                  QStringLiteral("350"), QStringLiteral("0%")};
    QStringList shown;
    for (int index : {2, 4, 6, 8, 10, 12}) {
      auto* label = workbench.Properties().findChild<QLabel*>(QStringLiteral("Lbl%1").arg(index));
      QVERIFY2(label != nullptr, qPrintable(QStringLiteral("Lbl%1").arg(index)));
      shown << label->text();
    }
    QCOMPARE(shown, expected);
  }

  void ToolsMenuRunsTheAnalysis() {
    WorkbenchWindows workbench;
    Start(workbench);
    Answers answers(workbench.Main());
    // Two vertices without an edge: the reduction fails in its first column.
    workbench.Toolbox().SetSizeText(QStringLiteral("2"));
    workbench.Main().ToolsMenu(3)->trigger();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].contains(QStringLiteral("column 1")),
             qPrintable(answers.messages[0]));
    // Verification of the two empty vertices (D = 2): every cell blank, the
    // two diagonal cells settled, no edge of the 1 x 2 edge cells wanted;
    // the box shows the five lines as lines.
    answers.messages.clear();
    workbench.Main().ToolsMenu(1)->trigger();
    QCOMPARE(answers.messages,
             QStringList{QStringLiteral(
                 "Matrix summary:\n > 4 blanks\n > 0 edges of 2\n > 2 cells of 4\n > 0 errors")});
  }

  void AFillReportsItsRefusedPlacementsInOneBox() {
    WorkbenchWindows workbench;
    Start(workbench);
    // D = 23 is odd: no vertex is ever saturated, and vertex 1 reaches the
    // byte limit of its diagonal after 127 edges.
    workbench.Toolbox().SetSizeText(QStringLiteral("132"));
    Answers answers(workbench.Main());
    workbench.Toolbox().Cmd_Click(3);
    QCOMPARE(answers.messages,
             QStringList{QStringLiteral("AutoComplete could not place 4 edges: a cell code would "
                                        "have left 0..255. The first was at row 1, column 129.")});
    QVERIFY(!workbench.Main().State().Busy());
    QCOMPARE(int(workbench.Main().State().Matrix(1, 1)), 254);
  }

  void VerifyAfterANewSizeReadsTheWholeMatrix() {
    WorkbenchWindows workbench;
    Start(workbench);
    Answers answers(workbench.Main());
    MainForm& main = workbench.Main();
    workbench.Toolbox().SetSizeText(QStringLiteral("325"));
    // A completed 5 x 4 selection from (20, 30), as the mouse leaves it.
    GraphState& state = main.State();
    state.CursorRow = 20;
    state.CursorCol = 30;
    state.SelRows = 5;
    state.SelCols = 4;
    state.SelectionVisible = true;
    main.ToolsMenu(1)->trigger();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].endsWith(QStringLiteral(" > Total cells: 20")),
             qPrintable(answers.messages[0]));
    // The size box now says 32: the selection is gone from view and the
    // whole 32-vertex matrix is verified.
    answers.messages.clear();
    workbench.Toolbox().Tbx()->setText(QStringLiteral("32"));
    main.ToolsMenu(1)->trigger();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].startsWith(QStringLiteral("Matrix summary:\n > 1024 blanks")),
             qPrintable(answers.messages[0]));
  }

  void CtrlWheelMovesTheCellSizeSlider() {
    WorkbenchWindows workbench;
    Start(workbench);
    const int before = workbench.Toolbox().CellSizeValue();
    for (const auto& [delta, expected] :
         {std::pair{120, before + 1}, std::pair{-360, before - 2}}) {
      const QPointF at(10, 10);
      QWheelEvent wheel(at, workbench.Main().Pbx().mapToGlobal(at), QPoint(), QPoint(0, delta),
                        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&workbench.Main().Pbx(), &wheel);
      QCOMPARE(workbench.Toolbox().CellSizeValue(), expected);
      QCOMPARE(int(workbench.Main().State().CellSize), expected);
    }
  }

  void ASecondProcedureDuringARunIsRefused() {
    WorkbenchWindows workbench;
    Start(workbench);
    MakeRoom(workbench);
    Answers answers(workbench.Main());
    bool ran_while_busy = false;
    DuringTheRun(workbench.Main(), [&] { workbench.Toolbox().Cmd_Click(6); }, ran_while_busy);
    workbench.Toolbox().Cmd_Click(3);
    QVERIFY(ran_while_busy);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].contains(QStringLiteral("still running")),
             qPrintable(answers.messages[0]));
    // The run itself finished as if nothing had happened.
    GraphState reference;
    Host quiet;
    QVERIFY(bool(InitMatrix(reference, quiet, kRoom, workbench.Main().State().DoubleDegree)));
    QVERIFY(AutoComplete(reference, quiet).end == RunEnd::Finished);
    QVERIFY(workbench.Main().State().Matrix == reference.Matrix);
  }

  void ARefusalOnScreenDoesNotHoldUpTheRun() {
    WorkbenchWindows workbench;
    Start(workbench);
    MakeRoom(workbench);
    // No answerer: the real boxes. A modal one would wait here for ever; this
    // closes it after a while and records that it was there.
    bool modal_box_seen = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&modal_box_seen] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal_box_seen = true;
        modal->close();
      }
    });
    watchdog.start(3000);
    bool ran_while_busy = false;
    bool returned_while_busy = false;
    DuringTheRun(
        workbench.Main(),
        [&] {
          workbench.Toolbox().Cmd(6)->click();  // Vacancies
          returned_while_busy = workbench.Main().State().Busy();
        },
        ran_while_busy);
    workbench.Toolbox().Cmd_Click(3);
    watchdog.stop();
    QVERIFY(ran_while_busy);
    QVERIFY(!modal_box_seen);
    QVERIFY(!workbench.Main().State().Busy());
    // The click returned at once, and the run went on to its end while the
    // refusal stayed on screen.
    QVERIFY(returned_while_busy);
    auto* box = qobject_cast<QMessageBox*>(workbench.Main().Gui().RefusalBox());
    QVERIFY(box != nullptr);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(box->text(), QStringLiteral("Please wait: AutoComplete is still running."));
    GraphState reference;
    Host quiet;
    QVERIFY(bool(InitMatrix(reference, quiet, kRoom, workbench.Main().State().DoubleDegree)));
    QVERIFY(AutoComplete(reference, quiet).end == RunEnd::Finished);
    QVERIFY(workbench.Main().State().Matrix == reference.Matrix);
    // A second refusal reuses the box.
    workbench.Main().Gui().ShowRefusal("Please wait.");
    QCOMPARE(workbench.Main().Gui().RefusalBox(), box);
    QCOMPARE(box->text(), QStringLiteral("Please wait."));
    box->close();
  }

  void NothingReplacesTheMatrixDuringARun() {
    WorkbenchWindows workbench;
    Start(workbench);
    MakeRoom(workbench);
    Answers answers(workbench.Main());
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small.mdf"));
    GraphState other;
    Host quiet;
    QVERIFY(bool(InitMatrix(other, quiet, 10, 6)));
    QVERIFY(bool(SaveMatrixFile(other, small.toStdString())));
    answers.path = small;

    bool ran_while_busy = false;
    int top_during_run = -1;
    DuringTheRun(
        workbench.Main(),
        [&] {
          workbench.Toolbox().SetSizeText(QStringLiteral("60"));  // a new size
          workbench.Main().FileMenu(1)->trigger();                 // Load matrix...
          workbench.Main().Vsb().setValue(30);                     // viewing stays live
          top_during_run = workbench.Main().State().TopRow;
        },
        ran_while_busy);
    workbench.Toolbox().Cmd_Click(3);
    QVERIFY(ran_while_busy);
    QCOMPARE(int(workbench.Main().State().GraphSize), kRoom);
    QCOMPARE(answers.messages.size(), 2);  // the size and the load, each refused
    QCOMPARE(top_during_run, 30);
    // The finished run is a consistent matrix: every count exact.
    CellMatrix rebuilt = workbench.Main().State().Matrix;
    QVERIFY(rebuilt.RebuildPathCounts() == EditResult::Done);
    QVERIFY(rebuilt == workbench.Main().State().Matrix);
    QVERIFY(!workbench.Main().State().Busy());
  }

  void RandomFillRunsFromTheToolbox() {
    WorkbenchWindows workbench;
    Start(workbench);
    workbench.Toolbox().SetSizeText(QStringLiteral("26"));
    GraphState& state = workbench.Main().State();
    state.CursorRow = 1;
    state.CursorCol = 1;
    state.SelRows = 2;
    state.SelCols = 26;
    QStringList asked;
    workbench.Main().Gui().SetInputAnswerer([&asked](const QString& prompt, const QString& title) {
      asked << prompt << title;
      return std::optional<std::string>("4");
    });
    workbench.Toolbox().Cmd_Click(4);
    QCOMPARE(asked, (QStringList{QStringLiteral("Iterations"),
                                 QStringLiteral("Enter number of iterations:")}));
    QVERIFY(!state.Busy());

    // The same as the procedure gives on its own, and the panel shows the
    // figures it wrote.
    GraphState reference;
    testing::LabelRecorder labels;
    QVERIFY(bool(InitMatrix(reference, labels, 26, state.DoubleDegree)));
    reference.SelRows = 2;
    reference.SelCols = 26;
    QVERIFY(RandomFillWithTrials(reference, labels, 4, {1}).end == RunEnd::Finished);
    QVERIFY(state.Matrix == reference.Matrix);
    for (int index : {8, 12}) {
      auto* label = workbench.Properties().findChild<QLabel*>(QStringLiteral("Lbl%1").arg(index));
      QVERIFY(label != nullptr);
      QCOMPARE(label->text(), QString::fromStdString(labels.labels[index]));
    }
  }

  void ClosingDuringARunEndsCleanly() {
    WorkbenchWindows workbench;
    Start(workbench);
    MakeRoom(workbench);
    QSignalSpy closed(&workbench.Main(), &MainForm::WindowClosed);
    bool ran_while_busy = false;
    DuringTheRun(workbench.Main(), [&] { workbench.Main().close(); }, ran_while_busy);
    workbench.Toolbox().Cmd_Click(3);
    QVERIFY(ran_while_busy);
    QVERIFY(!workbench.Main().State().Busy());
    // The scan stopped early, between rows: the counts are still exact.
    CellMatrix rebuilt = workbench.Main().State().Matrix;
    QVERIFY(rebuilt.RebuildPathCounts() == EditResult::Done);
    QVERIFY(rebuilt == workbench.Main().State().Matrix);
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!workbench.Main().isVisible());
  }

  void TheBlockFillsShowTheirColumnInTheToolboxCaption() {
    WorkbenchWindows workbench;
    Start(workbench);
    GraphState& state = workbench.Main().State();
    state.CursorRow = 15;
    state.CursorCol = 21;
    state.SelRows = state.SelCols = 6;
    workbench.Toolbox().Cmd_Click(7);
    QCOMPARE(workbench.Toolbox().windowTitle(), QStringLiteral("Toolbox (26)"));
    // On the empty matrix every pick is its own mirror: placed, then taken.
    QVERIFY(state.Matrix == CellMatrix(50));

    workbench.Toolbox().Cmd_Click(11);
    QCOMPARE(workbench.Toolbox().windowTitle(), QStringLiteral("Toolbox (50)"));
    // The selection stays on the last block, which a redraw with the
    // selection shown can count.
    QCOMPARE(int(state.CursorRow), 15);
    QCOMPARE(int(state.CursorCol), 45);
    state.SelectionVisible = true;
    workbench.Main().RedrawMatrix();
    QVERIFY(!state.Busy());
  }
};

}  // namespace kelvora

QTEST_MAIN(kelvora::WorkbenchTest)
#include "workbench_test.moc"
