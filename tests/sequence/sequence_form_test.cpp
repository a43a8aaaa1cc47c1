/*
 * Drives the sequence window through its real controls against a fake workbench, then checks the
 * shared graph state, the redraw count and the host's messages. Generating fills the queue,
 * sending empties it into the matrix, and the list box mirrors the queue, either from the event
 * loop or at once through Refresh. Several tests act from inside a running send by hooking the
 * host's yield. Tests that use the mouse, the keyboard or window activation show the form first
 * and wait until it is exposed.
 */
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "sequence/sequence_form.h"
#include "sequence/sequence_list_box.h"
#include "tests/analysis/test_graphs.h"
#include "tests/toolbox/fake_workbench.h"
#include "view/key_preview.h"

namespace kelvora {
namespace {

using testing::FakeWorkbench;

// A failing QVERIFY returns from this helper only; the failure is recorded, but the calling test
// carries on.
void NewMatrix(FakeWorkbench& workbench, int n, int d) {
  QVERIFY(InitMatrix(workbench.state, workbench.host, n, d));
}

// Rows and columns count from 1, and the state keeps them as 16-bit values, hence the casts.
void Select(GraphState& state, int row, int col, int rows, int cols) {
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = static_cast<std::int16_t>(rows);
  state.SelCols = static_cast<std::int16_t>(cols);
}

// A file that can't be opened reads as empty text, so a comparison with non-empty text fails for
// it as well.
QString Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll());
}

// Opening without the text flag keeps the line ends as given, and the file is closed when the
// function returns, so the form can read it straight afterwards.
void Write(const QString& path, const char* text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// The list box follows the queue once the event loop gets a turn; Refresh
// catches it up at once.
bool Idle(const SequenceForm& form, const GraphState& state) {
  form.Lst()->Refresh();
  // Idle means one placeholder item rather than an empty queue, with both the queue and the list
  // box disabled.
  return state.Queue.size() == 1 && state.Queue.FrontText() == "Sequence empty" &&
         !state.Queue.Enabled() && !form.Lst()->isEnabled();
}

}  // namespace

// Each slot builds its own workbench and form, so no state passes from one test to another. The
// workbench is declared first and thus outlives the form built on it.
class SequenceFormTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsStartAsTheWindowLoads() {
    FakeWorkbench workbench;
    SequenceForm form(workbench);
    QCOMPARE(form.windowTitle(), QStringLiteral("Sequence Generator"));
    QCOMPARE(form.Fra()->title(), QStringLiteral("Sequence pattern"));
    // The option indices are the pattern numbers themselves, which is why they jump from 3 to 10
    // and why index 4 has no button.
    const struct {
      int index;
      const char* caption;
    } options[] = {{0, "Smart Pattern 0"}, {1, "Smart Pattern 1"}, {2, "Smart Pattern 2"},
                   {3, "Smart Pattern 3"}, {10, "Row Sweep"},      {11, "Column Sweep"},
                   {12, "Diagonal Sweep"}};
    for (const auto& option : options) {
      QVERIFY(form.Opt(option.index) != nullptr);
      QCOMPARE(form.Opt(option.index)->text(), QString::fromUtf8(option.caption));
      QCOMPARE(form.Opt(option.index)->isChecked(), option.index == 0);
      QCOMPARE(form.Opt(option.index)->parentWidget(), form.Fra());
    }
    QVERIFY(form.Opt(4) == nullptr);
    const char* const buttons[] = {"Generate sequence", "Send Sequence", "Save Sequence", "Put",
                                   "Fill"};
    for (int index = 1; index <= 5; ++index) {
      QCOMPARE(form.Cmd(index)->text(), QString::fromUtf8(buttons[index - 1]));
      // Only "Send Sequence" starts disabled, as nothing has been generated yet.
      QCOMPARE(form.Cmd(index)->isEnabled(), index != 2);
    }
    QCOMPARE(form.Tbx1()->text(), QStringLiteral("1"));
    QCOMPARE(form.Tbx3()->text(), QStringLiteral("0"));
    QCOMPARE(form.Tbx2()->text(), QStringLiteral("50"));
    QVERIFY(Idle(form, workbench.state));
    QCOMPARE(form.Lst()->ItemText(0), QStringLiteral("Sequence empty"));
    QCOMPARE(workbench.state.SequencePattern, 0);
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
  }

  // The form is not shown here, so its geometry has to be in place once the constructor returns.
  void ControlsStandInFourColumns() {
    FakeWorkbench workbench;
    SequenceForm form(workbench);
    // Strictly below with the same left edge, so controls that overlap or are out of line fail.
    auto below = [](QWidget* upper, QWidget* lower) {
      return upper->geometry().bottom() < lower->geometry().top() &&
             upper->geometry().left() == lower->geometry().left();
    };
    QVERIFY(below(form.Fra(), form.Cmd(1)));
    QVERIFY(below(form.Lst(), form.Cmd(2)));
    QVERIFY(below(form.Flb(), form.Cmd(3)));
    QVERIFY(form.Fra()->geometry().right() < form.Lst()->geometry().left());
    QVERIFY(form.Lst()->geometry().right() < form.Flb()->geometry().left());
    QVERIFY(form.Flb()->geometry().right() < form.Cmd(4)->geometry().left());
    const QList<QWidget*> column = {form.Cmd(4), form.Cmd(5), form.Tbx1(), form.Tbx3(),
                                    form.Tbx2()};
    for (int k = 0; k + 1 < column.size(); ++k) QVERIFY(below(column[k], column[k + 1]));
    for (QWidget* control : column) QVERIFY(control->geometry().right() < form.width());
    QVERIFY(form.Cmd(1)->geometry().bottom() < form.height());
  }

  void OptionsChooseThePattern() {
    FakeWorkbench workbench;
    SequenceForm form(workbench);
    // Option 0 is already checked at the start, so it comes last, where clicking it is a real
    // change.
    for (int index : {12, 3, 10, 1, 11, 2, 0}) {
      form.Opt(index)->click();
      QCOMPARE(int(workbench.state.SequencePattern), index);
    }
  }

  void GenerateQueuesAndSendReturnsToIdle() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 10, 6);
    SequenceForm form(workbench);
    form.Opt(2)->click();
    form.Cmd(1)->click();
    GraphState& state = workbench.state;
    // On ten vertices pattern 2 queues two pentagons and the five edges that join them: 10 + 5 =
    // 15.
    QCOMPARE(state.Queue.size(), std::size_t{15});
    QVERIFY(state.Queue.Enabled());
    QVERIFY(form.Cmd(2)->isEnabled());
    form.Lst()->Refresh();
    QVERIFY(form.Lst()->isEnabled());
    QCOMPARE(form.Lst()->Count(), std::size_t{15});
    QCOMPARE(form.Lst()->ItemText(0), QStringLiteral("R: 0001 - C: 0002"));
    QCOMPARE(form.Lst()->ItemText(14), QStringLiteral("R: 0005 - C: 0006"));

    // The count is taken just before the click, so the check isolates the single redraw that ends
    // the send.
    const int redraws = workbench.redraws;
    form.Cmd(2)->click();
    QVERIFY(Idle(form, state));
    QVERIFY(!form.Cmd(2)->isEnabled());
    QCOMPARE(workbench.redraws, redraws + 1);
    QCOMPARE(testing::EdgesOf(state.Matrix).size(), std::size_t{15});
  }

  void AnEmptySweepStillEnablesSendWhichOnlyRedraws() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 10, 6);
    Select(workbench.state, 4, 4, 1, 3);  // one row high: no diagonals
    SequenceForm form(workbench);
    form.Opt(12)->click();
    form.Cmd(1)->click();
    // An empty result leaves the queue without its placeholder, which differs from the idle state;
    // the placeholder is back only after Send.
    QVERIFY(workbench.state.Queue.empty());
    QVERIFY(form.Cmd(2)->isEnabled());
    const int redraws = workbench.redraws;
    form.Cmd(2)->click();
    QCOMPARE(workbench.redraws, redraws + 1);
    QVERIFY(Idle(form, workbench.state));
  }

  void PatternThreeSendsWhileItGenerates() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 100, 20);
    SequenceForm form(workbench);
    form.Opt(3)->click();
    const int redraws = workbench.redraws;
    form.Cmd(1)->click();
    // The cells have already gone into the matrix by the time the click returns, so the queue is
    // empty yet still enabled, and Send is left to bring back the idle state.
    QVERIFY(workbench.state.Queue.empty());
    QVERIFY(workbench.state.Queue.Enabled());
    QVERIFY(form.Cmd(2)->isEnabled());
    QCOMPARE(workbench.redraws, redraws + 2);  // one per block of fifty
    QVERIFY(!testing::EdgesOf(workbench.state.Matrix).empty());
    form.Cmd(2)->click();
    QVERIFY(Idle(form, workbench.state));
  }

  void EnterLeavesSendSequenceAsItWas() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 10, 6);
    SequenceForm form(workbench);
    form.Opt(2)->click();
    // This path generates and sends in one go and leaves the enabled state of the Send button
    // alone. The test runs it once with the button disabled and once with it enabled, and expects
    // each state to survive.
    form.GenerateAndSend();
    QVERIFY(Idle(form, workbench.state));
    QVERIFY(!form.Cmd(2)->isEnabled());
    QCOMPARE(testing::EdgesOf(workbench.state.Matrix).size(), std::size_t{15});

    form.Cmd(1)->click();
    QVERIFY(form.Cmd(2)->isEnabled());
    form.GenerateAndSend();
    QVERIFY(Idle(form, workbench.state));
    QVERIFY(form.Cmd(2)->isEnabled());
    // Send on the idle list drops the placeholder, redraws and stays idle.
    form.Cmd(2)->click();
    QVERIFY(Idle(form, workbench.state));
  }

  // The yield hook clicks buttons while the outer click on Send is still on the stack, so both
  // nested clicks run inside the send loop. What they do has to show up in that same loop.
  void ButtonsDuringASendActOnTheRunningSend() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 60, 14);
    GraphState& state = workbench.state;
    Select(state, 1, 1, 60, 60);
    SequenceForm form(workbench);
    form.Opt(10)->click();
    form.Cmd(1)->click();
    // The row sweep takes the cells right of the diagonal: 60 * 59 / 2 = 1770 for all sixty rows.
    QCOMPARE(state.Queue.size(), std::size_t{60 * 59 / 2});
    bool regenerated = false;
    bool sent_again = false;
    workbench.host.on_yield = [&](int yields) {
      if (yields == 100) {
        // "Generate sequence" refills the list with the rows 30 to 59.
        Select(state, 30, 1, 30, 1);
        form.Cmd(1)->click();
        // Row r holds 60 - r cells, so rows 30 to 59 hold 30 + 29 + ... + 1 = 465. The first list
        // is replaced, not extended.
        regenerated = state.Queue.size() == std::size_t{30 * 31 / 2} &&
                      form.Cmd(2)->isEnabled() && state.Queue.Enabled();
      }
      if (yields == 200) {
        form.Cmd(2)->click();
        // About 365 of the 465 new items are left at this point. More than 100 still queued after
        // the click shows that the nested Send returned without sending the rest itself.
        sent_again = !form.Cmd(2)->isEnabled() && state.Queue.size() > 100;
      }
    };
    form.Cmd(2)->click();
    // The hook refers to locals of this test, so it is taken off as soon as the send is over.
    workbench.host.on_yield = nullptr;
    QVERIFY(regenerated);
    QVERIFY(sent_again);
    QVERIFY(Idle(form, state));
    QVERIFY(!form.Cmd(2)->isEnabled());
    QVERIFY(!state.Busy());
    // The send yields once per item: 100 items of the first list, then all 465 of the second, 565
    // in total.
    QCOMPARE(workbench.host.yields, 100 + 30 * 31 / 2);
    // Counts built anew from the edges must equal those kept up to date during the interrupted
    // send; a copy is rebuilt so that the two can be compared.
    CellMatrix rebuilt = state.Matrix;
    QVERIFY(rebuilt.RebuildPathCounts() == EditResult::Done);
    QVERIFY(rebuilt == state.Matrix);
  }

  void TheListFollowsTheSendAndStaysScrollable() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 120, 22);
    GraphState& state = workbench.state;
    Select(state, 1, 1, 120, 120);
    SequenceForm form(workbench);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Opt(10)->click();
    form.Cmd(1)->click();
    QCoreApplication::processEvents();
    SequenceListBox& list = *form.Lst();
    const std::size_t all = 120 * 119 / 2;
    QCOMPARE(list.Count(), all);
    QScrollBar& bar = *list.verticalScrollBar();
    // The bar counts in items, and its maximum is the top index at which the last page is just
    // full.
    QCOMPARE(std::size_t(bar.maximum()), all - std::size_t(list.VisibleRowCount()));

    // Scrolled to item 3000 (rows 1 to 28 hold 2954 items), the top row
    // shows it; sent items leave the list, and the scroll position holds
    // while it shrinks.
    bar.setValue(3000);
    // Item 3000 is 46 places after the first item of row 29, (29, 30), which makes it column 76.
    QCOMPARE(list.ItemText(std::size_t(list.TopIndex())), QStringLiteral("R: 0029 - C: 0076"));
    int top_during = -1;
    std::size_t count_during = 0;
    workbench.host.on_yield = [&](int yields) {
      if (yields != 1500) return;
      // The list catches up with the queue only when events are processed, so they are run here,
      // in the middle of the send.
      QCoreApplication::processEvents();
      top_during = list.TopIndex();
      count_during = list.Count();
    };
    form.Cmd(2)->click();
    workbench.host.on_yield = nullptr;
    QCOMPARE(top_during, 3000);
    // The range of one leaves open whether the item of the current yield has left the queue yet:
    // 5640 or 5641 of the 7140 remain.
    QVERIFY(count_during <= all - 1499 && count_during >= all - 1500);
    QCoreApplication::processEvents();
    // What is left is the placeholder, which needs no scrolling.
    QCOMPARE(list.Count(), std::size_t{1});
    QCOMPARE(bar.maximum(), 0);
  }

  void TheListKeepsAnExtendedSelection() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 10, 6);
    SequenceForm form(workbench);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Pattern 1 on ten vertices gives ten items, one for each character of the strings compared
    // below.
    form.Opt(1)->click();
    form.Cmd(1)->click();
    QCoreApplication::processEvents();
    SequenceListBox& list = *form.Lst();
    QWidget* area = list.viewport();
    // Works only while the list is not scrolled; the 2 pixels move the point off the border
    // between two rows.
    auto row = [&](int index) { return QPoint(10, index * list.RowHeight() + 2); };
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, row(2));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, row(5));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, row(3));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, row(7));
    QString selected;
    for (std::size_t index = 0; index < list.Count(); ++index) {
      selected += list.IsSelected(index) ? QLatin1Char('x') : QLatin1Char('.');
    }
    // Click and Shift-click select 2 to 5, then the Ctrl-clicks take out 3 and add 7.
    QCOMPARE(selected, QStringLiteral("..x.xx.x.."));
    // The keys move the current item; Shift stretches the range from the
    // last click.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, row(4));
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
    selected.clear();
    for (std::size_t index = 0; index < list.Count(); ++index) {
      selected += list.IsSelected(index) ? QLatin1Char('x') : QLatin1Char('.');
    }
    // The plain Down moves the start of the range along with the current item, from 4 to 5, so the
    // two Shift steps select 5 to 7 and leave 4 out.
    QCOMPARE(selected, QStringLiteral(".....xxx.."));
    QTest::keyClick(&list, Qt::Key_End);
    QVERIFY(list.IsSelected(9) && list.SelectedCount() == 1);
    // Builds the selection 2, 4, 5, 7 again for the removal test.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, row(2));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, row(5));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, row(3));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, row(7));

    // Sending the top item keeps the selection on its items.
    workbench.state.Queue.RemoveFirst();
    list.Refresh();
    // Each index drops by one when the first item goes: 2 and 4 become 1 and 3, and the gap at 3
    // becomes a gap at 2.
    QVERIFY(list.IsSelected(1) && !list.IsSelected(2) && list.IsSelected(3));
    // A new list starts without one.
    form.Cmd(1)->click();
    list.Refresh();
    QCOMPARE(list.SelectedCount(), std::size_t{0});
  }

  void KeysGoToTheShortcutTableAndOnToTheControl() {
    FakeWorkbench workbench;
    SequenceForm form(workbench);
    // The key preview the owning window gives it.
    KeyPreview preview([&workbench](int key, int modifiers) {
      workbench.HandleShortcutKey(key, modifiers);
    });
    preview.Watch(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Tbx2()->setFocus();
    // With the old 50 selected, the typed 7 replaces it instead of being added to it.
    form.Tbx2()->selectAll();
    QTest::keyClick(form.Tbx2(), Qt::Key_7);
    QTest::keyClick(form.Tbx2(), Qt::Key_Return);
    // The workbench sees both keys, and the box below still receives the digit, so the preview
    // must not swallow it.
    QCOMPARE(workbench.keys, (std::vector<int>{Qt::Key_7, Qt::Key_Return}));
    QCOMPARE(form.Tbx2()->text(), QStringLiteral("7"));
  }

  void SaveAndLoadGoThroughTheSequenceFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Write(folder.filePath(QStringLiteral("b.txt")), "1,1\r\n");
    Write(folder.filePath(QStringLiteral("a.seq")), "not a stamp\r\n");
    FakeWorkbench workbench;
    NewMatrix(workbench, 30, 10);
    GraphState& state = workbench.state;
    SequenceForm form(workbench);
    std::vector<int> minimums;
    // Records the minimum cell sizes the form asks for; the test expects a single request, 5,
    // after the first good stamp is loaded.
    form.SetCellSizeMinimumRaiser([&](int minimum) { minimums.push_back(minimum); });
    form.SetSequenceFolder(folder.path());
    QCOMPARE(form.Flb()->count(), 2);
    // Both extensions are listed, in alphabetical order, which the row numbers used for the clicks
    // rely on.
    QCOMPARE(form.Flb()->item(0)->text(), QStringLiteral("a.seq"));

    QVERIFY(state.Matrix.ToggleEdge(10, 21) == EditResult::Done);
    QVERIFY(state.Matrix.ToggleEdge(12, 20) == EditResult::Done);
    Select(state, 10, 20, 3, 3);
    form.Cmd(3)->click();
    QCOMPARE(Read(folder.filePath(QStringLiteral("Sequence.txt"))),
             QStringLiteral("1,2\r\n3,1\r\n"));
    // Saving reads the folder again by itself, without waiting for an activation.
    QCOMPARE(form.Flb()->count(), 3);
    QCOMPARE(form.Flb()->item(2)->text(), QStringLiteral("Sequence.txt"));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Clicks the real item in the viewport, so its rectangle must be valid; that is why the form
    // is shown before this is used.
    auto click = [&](int row) {
      QListWidgetItem* item = form.Flb()->item(row);
      QTest::mouseClick(form.Flb()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        form.Flb()->visualItemRect(item).center());
    };
    click(1);  // b.txt
    QCOMPARE(state.Stamp, (std::vector<StampCell>{{1, 1}}));
    QCOMPARE(minimums, (std::vector<int>{5}));
    // Only the growth by one message is checked, so earlier messages don't matter.
    const std::size_t messages = workbench.host.messages.size();
    click(0);  // a.seq is refused; the stamp stays
    QCOMPARE(workbench.host.messages.size(), messages + 1);
    QVERIFY(QString::fromStdString(workbench.host.messages.back().text)
                .contains(QStringLiteral("a.seq', line 1, field 1: 'not a stamp'")));
    QCOMPARE(state.Stamp, (std::vector<StampCell>{{1, 1}}));
    click(2);  // Sequence.txt
    QCOMPARE(state.Stamp, (std::vector<StampCell>{{1, 2}, {3, 1}}));

    // Put at (1, 1): the edges 1-2 and 3-1.
    Select(state, 1, 1, 1, 1);
    // The 1 by 1 selection gives just the anchor and does not clip the stamp: its cell (3, 1)
    // lands outside the selection.
    const int redraws = workbench.redraws;
    form.Cmd(4)->click();
    QCOMPARE(workbench.redraws, redraws + 1);
    QCOMPARE(int(state.Matrix(1, 2)), 1);
    QCOMPARE(int(state.Matrix(3, 1)), 1);

    // A file that appeared meanwhile shows once the window is activated.
    Write(folder.filePath(QStringLiteral("c.txt")), "");
    QCOMPARE(form.Flb()->count(), 3);
    // The form has to lose activation to another window first, or activating it would change
    // nothing and no new reading would follow.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation arrives through the event loop, so the test polls for it instead of checking
    // once.
    QTRY_VERIFY(other.isActiveWindow());
    QCOMPARE(form.Flb()->count(), 3);
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    QCOMPARE(form.Flb()->count(), 4);
  }

  // With no stamp loaded, Put has no cells to write, but it still redraws once.
  void PutBeforeAnyFileChangesNothingAndRedraws() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 10, 6);
    QVERIFY(workbench.state.Matrix.ToggleEdge(1, 2) == EditResult::Done);
    const CellMatrix before = workbench.state.Matrix;
    SequenceForm form(workbench);
    const int redraws = workbench.redraws;
    form.Cmd(4)->click();
    QCOMPARE(workbench.redraws, redraws + 1);
    QVERIFY(workbench.state.Matrix == before);
  }

  void FillRefusesABoxThatIsNoFitNumberAndOtherwiseFills() {
    FakeWorkbench workbench;
    NewMatrix(workbench, 120, 20);
    GraphState& state = workbench.state;
    state.Stamp = {{1, 1}};
    SequenceForm form(workbench);
    form.Tbx2()->setText(QStringLiteral("0"));
    const int redraws = workbench.redraws;
    form.Cmd(5)->click();
    QCOMPARE(workbench.host.messages.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(workbench.host.messages[0].text)
                .contains(QStringLiteral("step (third box)")));
    // A refused box stops the fill before it starts: no redraw, no edges, and the cursor stays on
    // row 1.
    QCOMPARE(workbench.redraws, redraws);
    QVERIFY(testing::EdgesOf(state.Matrix).empty());
    QCOMPARE(int(state.CursorRow), 1);

    form.Tbx2()->setText(QStringLiteral("50"));
    form.Cmd(5)->click();
    QCOMPARE(workbench.redraws, redraws + 1);
    QCOMPARE(testing::EdgesOf(state.Matrix),
             (std::vector<testing::Edge>{{1, 2}, {51, 52}, {101, 102}}));
    // The cursor ends on the last anchor, 1 + 63 * 50 = 3151, far outside the 120 vertices, where
    // only the first three anchors leave an edge.
    QCOMPARE(int(state.CursorRow), 3151);
    QCOMPARE(int(state.CursorCol), 3152);
    QCOMPARE(workbench.host.progress_maximum, 3249);
    // The progress display is set back to 0 at the end.
    QCOMPARE(workbench.host.progress_values.back(), 0);
  }

  void ClosingHidesTheWindow() {
    FakeWorkbench workbench;
    SequenceForm form(workbench);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The spy is connected before the close, or it would miss the signal.
    QSignalSpy closed(&form, &SequenceForm::ClosedByUser);
    form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(closed.count(), 1);
  }
};

}  // namespace kelvora

// Supplies main with an application object; the moc output is included below because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(kelvora::SequenceFormTest)
#include "sequence_form_test.moc"
