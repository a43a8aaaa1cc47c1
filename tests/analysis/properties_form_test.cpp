/*
 * Drives the properties window through simulated clicks, key presses and timer ticks, and reads
 * the results back from its labels. The fake workbench stands between the figures and the form: a
 * refresh writes through the host, which passes the text on to the form, so the labels show the
 * whole round trip. Before a test slot runs, init builds workbench, form and key preview in that
 * order, and cleanup takes them down in reverse, because the later ones refer to the earlier.
 */
#include "analysis/properties_form.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/graph_state.h"
#include "view/key_preview.h"

namespace kelvora {
namespace {

// The workbench of a test: the host writes the property labels into the
// form, as the main window's host does.
class FakeWorkbench : public Workbench {
 public:
  class FormHost : public Host {
   public:
    // Text that arrives before init has stored the form pointer is dropped, since the form is
    // itself built from this workbench and cannot exist yet.
    void SetPropertyLabel(int index, const std::string& text) override {
      if (form != nullptr) form->SetValueLabel(index, QString::fromStdString(text));
    }
    PropertiesForm* form = nullptr;
  };

  GraphState& State() override { return state; }
  Host& ProcedureHost() override { return host; }
  void RedrawMatrix() override {}
  void UpdateViewExtent() override {}
  void SetStatusWorking() override {}
  void SetStatusReady() override {}
  void HandleShortcutKey(int key, int modifiers) override { keys.emplace_back(key, modifiers); }

  GraphState state;
  FormHost host;
  std::vector<std::pair<int, int>> keys;
};

}  // namespace

class PropertiesFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    workbench_ = std::make_unique<FakeWorkbench>();
    form_ = std::make_unique<PropertiesForm>(*workbench_);
    workbench_->host.form = form_.get();
    // The key preview the owning window gives it.
    preview_ = std::make_unique<KeyPreview>([bench = workbench_.get()](int key, int modifiers) {
      bench->HandleShortcutKey(key, modifiers);
    });
    preview_->Watch(form_.get());
  }
  void cleanup() {
    preview_.reset();
    form_.reset();
    workbench_.reset();
  }

  void ShowsCaptionsAndPlaceholders() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Graph Properties"));
    const char* captions[] = {"Graph size:",      "Graph degree:", "Number of cells:",
                              "Number of edges:", "Moore bound:",  "Graph completion:"};
    // Row r owns two labels: caption 2r + 1 and value 2r + 2. Row 3 is therefore 7 and 8, and the
    // valid numbers run from 1 to 12.
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(form_->Label(2 * row + 1)->text(), QString::fromUtf8(captions[row]));
      QVERIFY(form_->Label(2 * row + 1)->alignment() & Qt::AlignRight);
      QCOMPARE(form_->Label(2 * row + 2)->text(), QStringLiteral("-"));
    }
    QVERIFY(form_->Label(0) == nullptr);
    QVERIFY(form_->Label(13) == nullptr);
    QCOMPARE(form_->UpdateButton()->text(), QStringLiteral("Update properties"));
    QCOMPARE(form_->AutoUpdateBox()->text(), QStringLiteral("  Auto Update"));
    QVERIFY(!form_->AutoUpdateBox()->isChecked());
    QCOMPARE(form_->AutoUpdateTimer().interval(), 500);
    QVERIFY(!form_->AutoUpdateTimer().isActive());
  }

  void InitMatrixWritesTheValues() {
    QVERIFY(InitMatrix(workbench_->state, workbench_->host, 50, 14).ok());
    // Degree 7 is 14 / 2, the cells are 50 * 50 and the fifth figure is 50 * 7 = 350.
    const char* values[] = {"50", "7", "2500", "0", "350", "0%"};
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(form_->Label(2 * row + 2)->text(), QString::fromUtf8(values[row]));
    }
    // Captions are not value labels.
    form_->SetValueLabel(3, QStringLiteral("x"));
    QCOMPARE(form_->Label(3)->text(), QStringLiteral("Graph degree:"));
  }

  void ButtonRefreshesWhateverTheCheckBox() {
    QVERIFY(InitMatrix(workbench_->state, workbench_->host, 50, 14).ok());
    // Toggling changes only the matrix; the label keeps its old 0 until a refresh. The edge then
    // shows as 2 because it is counted at both of its ends.
    QVERIFY(workbench_->state.Matrix.ToggleEdge(1, 2) == EditResult::Done);
    QCOMPARE(form_->Label(8)->text(), QStringLiteral("0"));
    QTest::mouseClick(form_->UpdateButton(), Qt::LeftButton);
    QCOMPARE(form_->Label(8)->text(), QStringLiteral("2"));
    QCOMPARE(form_->Label(12)->text(), QStringLiteral("0.57%"));  // 4 / 14 / 50
  }

  void CheckBoxSwitchesTheTimer() {
    QVERIFY(InitMatrix(workbench_->state, workbench_->host, 50, 14).ok());
    form_->show();
    QTest::mouseClick(form_->AutoUpdateBox(), Qt::LeftButton);
    QVERIFY(form_->AutoUpdateBox()->isChecked());
    QVERIFY(form_->AutoUpdateTimer().isActive());
    QCOMPARE(form_->AutoUpdateTimer().interval(), 500);
    QVERIFY(!form_->AutoUpdateTimer().isSingleShot());
    QVERIFY(workbench_->state.Matrix.ToggleEdge(1, 2) == EditResult::Done);
    QCOMPARE(form_->Label(8)->text(), QStringLiteral("0"));
    // Each tick refreshes the figures (fired here rather than waited for).
    auto tick = [this] {
      // timeout is a private signal that cannot be emitted from here, so it is invoked by name. A
      // failed QVERIFY leaves only the lambda, but the label would then still read 0 and fail the
      // next comparison.
      QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer*>(&form_->AutoUpdateTimer()), "timeout"));
    };
    tick();
    QCOMPARE(form_->Label(8)->text(), QStringLiteral("2"));

    QTest::mouseClick(form_->AutoUpdateBox(), Qt::LeftButton);
    QVERIFY(!form_->AutoUpdateBox()->isChecked());
    QVERIFY(!form_->AutoUpdateTimer().isActive());
    // A refresh now would count two edges and show 4, so an unchanged 2 proves that none ran.
    QVERIFY(workbench_->state.Matrix.ToggleEdge(3, 4) == EditResult::Done);
    QCoreApplication::processEvents();
    QCOMPARE(form_->Label(8)->text(), QStringLiteral("2"));
  }

  void KeysGoToTheShortcutTableAndStillReachTheControls() {
    QVERIFY(InitMatrix(workbench_->state, workbench_->host, 50, 14).ok());
    form_->show();
    QTest::keyClick(form_.get(), Qt::Key_F2);
    // The button passes Left on to the window: the table sees it once.
    QTest::keyClick(form_->UpdateButton(), Qt::Key_Left, Qt::ShiftModifier);
    // Space both reaches the table and ticks the focused check box.
    form_->AutoUpdateBox()->setFocus();
    QTest::keyClick(form_->AutoUpdateBox(), Qt::Key_Space);
    // The Shift key is pressed first and reaches the table too.
    const std::vector<std::pair<int, int>> expected = {
        {Qt::Key_F2, 0},
        {Qt::Key_Shift, static_cast<int>(Qt::ShiftModifier)},
        {Qt::Key_Left, static_cast<int>(Qt::ShiftModifier)},
        {Qt::Key_Space, 0}};
    // Comparing the whole list checks order and repeats as well: a Left recorded again on its way
    // from button to window would add a fifth entry.
    QVERIFY(workbench_->keys == expected);
    QVERIFY(form_->AutoUpdateBox()->isChecked());
    QVERIFY(form_->AutoUpdateTimer().isActive());
  }

  void CloseBoxHidesTheWindow() {
    QVERIFY(InitMatrix(workbench_->state, workbench_->host, 10, 6).ok());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QSignalSpy closed(form_.get(), &PropertiesForm::ClosedByUser);
    // close() returns false because the form refuses the close event and only hides itself, so it
    // survives to be shown again with its labels intact.
    QVERIFY(!form_->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form_->isVisible());
    form_->show();
    QCOMPARE(form_->Label(2)->text(), QStringLiteral("10"));
  }

 private:
  std::unique_ptr<FakeWorkbench> workbench_;
  std::unique_ptr<PropertiesForm> form_;
  std::unique_ptr<KeyPreview> preview_;
};

}  // namespace kelvora

QTEST_MAIN(kelvora::PropertiesFormTest)
#include "properties_form_test.moc"
