/*
 * Clicks the buttons of a PermutationForm and checks what reaches the matrix state, the grid and
 * the workbench behind it. FakeWorkbench stands in for the main window: it owns the GraphState,
 * counts redraws and marker draws, and keeps the keys and step names it is given. The file dialog
 * is replaced by a callback that records its arguments and returns a prepared answer. Long
 * commands call the host's Yield, which runs Qt events, so one click can arrive while another is
 * still at work.
 */
#include "permutation/permutation_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/graph_state.h"
#include "tests/core/test_files.h"
#include "tests/permutation/plain_placement.h"
#include "tests/toolbox/scan_host.h"
#include "view/key_preview.h"
#include "view/workbench.h"

namespace kelvora {
namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// The workbench of a test: its host writes the procedures' grid texts into
// the form, as the main window's host does, and lets Qt events run at
// every yield.
class FakeWorkbench : public Workbench {
 public:
  class FormHost : public testing::ScanHost {
   public:
    void SetPermutationGridText(int row, int col, const std::string& text) override {
      if (form != nullptr) form->SetGridText(row, col, text);
    }
    bool Yield() override {
      // The answer is taken before the events run, so a click handled here cannot change what this
      // call returns.
      const bool go_on = ScanHost::Yield();
      QCoreApplication::processEvents();
      return go_on;
    }
    PermutationForm* form = nullptr;
  };

  GraphState& State() override { return state; }
  Host& ProcedureHost() override { return host; }
  void RedrawMatrix() override { ++redraws; }
  void DrawCellMarkers() override { ++marker_draws; }
  void UpdateViewExtent() override {}
  void SetStatusWorking() override {}
  void SetStatusReady() override {}
  void HandleShortcutKey(int key, int modifiers) override { keys.emplace_back(key, modifiers); }
  void RecordStep(const std::string& name, const ViewPlace&) override { steps.push_back(name); }

  GraphState state;
  FormHost host;
  int redraws = 0;
  int marker_draws = 0;
  std::vector<std::pair<int, int>> keys;
  std::vector<std::string> steps;
};

struct DialogCall {
  QString mode, title, folder, filter;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each test, all on the same object.
class PermutationFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    workbench_ = std::make_unique<FakeWorkbench>();
    form_ = std::make_unique<PermutationForm>(*workbench_);
    workbench_->host.form = form_.get();
    // The key preview the owning window gives it.
    preview_ = std::make_unique<KeyPreview>([bench = workbench_.get()](int key, int modifiers) {
      bench->HandleShortcutKey(key, modifiers);
    });
    preview_->Watch(form_.get());
    Host host;
    QVERIFY(InitMatrix(workbench_->state, host, 37, 12));
    form_->SetFileDialog([this](const QString& mode, const QString& title, const QString& folder,
                                const QString& filter) {
      dialog_calls_.push_back({mode, title, folder, filter});
      return dialog_answer_;
    });
  }
  // Takes things down in the reverse of their creation, so neither the preview nor the form
  // outlives the workbench it refers to. The dialog records are cleared by hand because the test
  // object lives on into the next slot.
  void cleanup() {
    preview_.reset();
    form_.reset();
    workbench_.reset();
    dialog_calls_.clear();
    dialog_answer_.clear();
  }

  void HasItsButtonsOverTheGridThatFillsTheWindow() {
    QCOMPARE(form_->windowTitle(), Q("Permutation Map"));
    const std::pair<int, const char*> buttons[] = {
        {1, "Load Permutations"}, {3, "Solve Matrix"}, {4, "RS"},  {5, "CS"},   {6, "RSI"},
        {7, "CSI"},               {8, "ESC"},          {9, "Put"}, {10, "Reset"}};
    // Starts at -1 so that a first button at x = 0 passes the strict comparison.
    int previous_right = -1;
    for (const auto& [index, caption] : buttons) {
      QPushButton* button = form_->Cmd(index);
      QVERIFY2(button != nullptr, caption);
      QCOMPARE(button->text(), Q(caption));
      QVERIFY2(button->geometry().left() > previous_right, caption);  // in a row, left to right
      previous_right = button->geometry().right();
      QVERIFY(button->geometry().bottom() < form_->height());
    }
    QVERIFY(form_->Cmd(2) == nullptr);
    QVERIFY(previous_right < form_->width());

    FlexGrid& grid = form_->Grd();
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.Cols(), 2);
    form_->show();
    // A second size shows that the grid follows a later resize. Its geometry can equal the form's
    // rect because both are in the form's own coordinates, so the grid lies under the buttons too.
    for (const QSize size : {QSize(300, 90), QSize(640, 200)}) {
      form_->resize(size);
      QCOMPARE(grid.geometry(), form_->rect());
    }
  }

  void LoadsThroughTheMainDialog() {
    testing::TemporaryFolder folder;
    const std::string good = folder.File("three.txt");
    const std::string bad = folder.File("bad.txt");
    testing::WriteBytes(good, "0102030405\r\n0201040305\r\n0504030201\r\n");
    testing::WriteBytes(bad, "01-2\r\n");

    form_->Cmd(1)->click();  // cancelled
    QCOMPARE(dialog_calls_.size(), std::size_t{1});
    QCOMPARE(dialog_calls_[0].mode, Q("Open"));
    QCOMPARE(dialog_calls_[0].title, Q("Load permutation"));
    QCOMPARE(dialog_calls_[0].folder, Q("Per"));
    QCOMPARE(dialog_calls_[0].filter, Q("Text (*.txt)|*.txt"));
    QCOMPARE(workbench_->state.PermCount, std::int16_t{0});

    dialog_answer_ = QString::fromStdString(good);
    form_->Cmd(1)->click();
    QCOMPARE(workbench_->state.PermCount, std::int16_t{3});
    QCOMPARE(workbench_->state.PermLength, std::uint8_t{5});
    QCOMPARE(form_->Grd().Rows(), 2);  // loading leaves the grid alone

    // Entry 2 of 01-2 is negative, so the load is refused with one message and the three
    // permutations of the good file stay.
    dialog_answer_ = QString::fromStdString(bad);
    form_->Cmd(1)->click();
    QCOMPARE(workbench_->host.messages.size(), std::size_t{1});
    QVERIFY(workbench_->host.messages[0].text.find("line 1:") != std::string::npos);
    QCOMPARE(workbench_->state.PermCount, std::int16_t{3});
    QCOMPARE(workbench_->redraws, 0);
  }

  void SolveLogsIntoTheGridAndResetShrinksIt() {
    GraphState& state = workbench_->state;
    state.PermTable = testing::AllPermutations(5);
    state.PermLength = 5;
    state.PermCount = 120;
    // Answers the two prompts in order, FIRST then LAST; block rows 0 to 5 make the six rows and
    // columns checked below.
    workbench_->host.answers = {std::string("0"), std::string("5")};
    form_->Cmd(3)->click();
    FlexGrid& grid = form_->Grd();
    QCOMPARE(grid.Rows(), 6);
    QCOMPARE(grid.Cols(), 6);
    QCOMPARE(workbench_->host.prompts,
             (std::vector<std::string>{"Enter FIRST row:", "Enter LAST row:"}));
    // The canonic form of a Moore graph of degree 6 exists only in part:
    // every block above the diagonal has its entry.
    int placed = 0;
    // Visits the 15 cells with i < j. Each holds either a dash or a number from 1 up, and placed
    // counts the numbers, so a grid of dashes alone fails.
    for (int i = 0; i <= 5; ++i) {
      for (int j = i + 1; j <= 5; ++j) {
        const QString text = grid.TextMatrix(i, j);
        QVERIFY2(text == Q("-") || text.toInt() >= 1, qPrintable(text));
        placed += text != Q("-");
      }
    }
    QVERIFY(placed > 0);
    QCOMPARE(grid.TextMatrix(1, 0), Q("1"));
    QCOMPARE(grid.TextMatrix(5, 0), Q("5"));
    QCOMPARE(grid.CellAlignment(1, 2), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(grid.CellAlignment(0, 3), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(grid.CellAlignment(3, 0), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(grid.rowHeight(0), grid.TwipsToPixelsY(220));
    QCOMPARE(grid.columnWidth(0), grid.TwipsToPixelsX(500));
    QCOMPARE(workbench_->steps, (std::vector<std::string>{"Solve Matrix"}));
    QCOMPARE(workbench_->redraws, 0);  // Solve Matrix does not redraw
    QCOMPARE(state.PermTable, testing::AllPermutations(5));

    // Block row 0 writes into the header row.
    const QString first_block = grid.TextMatrix(0, 1);
    QVERIFY(first_block == Q("-") || first_block.toInt() >= 1);

    // Reset cuts the grid to 2 x 2, but the cells (1, 0) and (0, 1) lie inside that and keep their
    // text.
    form_->Cmd(10)->click();
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.Cols(), 2);
    QCOMPARE(grid.TextMatrix(1, 0), Q("1"));
    QCOMPARE(grid.TextMatrix(0, 1), first_block);
    // Grown again, the dropped cells come back empty.
    grid.SetRows(6);
    grid.SetCols(6);
    QCOMPARE(grid.TextMatrix(2, 3), QString());
    // Row 0 was never dropped, only column 4, so this covers a cell lost by the column cut alone.
    QCOMPARE(grid.TextMatrix(0, 4), QString());
  }

  void SweepsRedrawAndPutDrawsTheMarkers() {
    GraphState& state = workbench_->state;
    state.PermTable = testing::AllPermutations(5);
    state.PermLength = 5;
    state.PermCount = 120;
    state.CursorRow = 1;
    state.CursorCol = 2;
    const CellMatrix before = state.Matrix;
    form_->Cmd(9)->click();
    QCOMPARE(workbench_->marker_draws, 1);
    QCOMPARE(workbench_->redraws, 0);
    QVERIFY(!(state.Matrix == before));
    // RS, CS, RSI, CSI and ESC run one after another on the same matrix; taking the counter before
    // each click demands exactly one redraw from each.
    for (int index = 4; index <= 8; ++index) {
      const int redraws = workbench_->redraws;
      form_->Cmd(index)->click();
      QCOMPARE(workbench_->redraws, redraws + 1);
    }
    QCOMPARE(workbench_->steps,
             (std::vector<std::string>{"Put", "RS", "CS", "RSI", "CSI", "ESC"}));
  }

  void ACommandGivenDuringASweepIsRefusedOrRunsBetweenBlocks() {
    GraphState& state = workbench_->state;
    Host host;
    QVERIFY(InitMatrix(state, host, 200, 28));
    state.PermTable = testing::AllPermutations(5);
    state.PermLength = 5;
    state.PermCount = 120;
    // In the middle of RS: ESC is refused, Put places at the cursor in a
    // part of the matrix the sweep has not reached yet.
    state.CursorRow = 191;
    state.CursorCol = 196;
    workbench_->host.on_yield = [this](int yields) {
      // Acts at the 100th yield only, so the two clicks arrive once, while the sweep started by
      // Cmd(4) is still running.
      if (yields != 100) return;
      form_->Cmd(8)->click();
      form_->Cmd(9)->click();
    };
    // click() returns only when the sweep is over, so the checks below see the final state: one
    // refusal that names RS, and the cell set by Put still in place.
    form_->Cmd(4)->click();
    QCOMPARE(workbench_->host.messages.size(), std::size_t{1});
    QVERIFY(workbench_->host.messages[0].text.find("RS") != std::string::npos);
    QCOMPARE(workbench_->marker_draws, 1);
    QCOMPARE(state.Matrix(191, 196), std::uint8_t{1});
    QVERIFY(!state.Busy());
  }

  void PreviewsKeysAndClosingOnlyHides() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTest::keyClick(form_->Cmd(4), Qt::Key_G);
    // keyClick sends a press and a release, and the key went to a button, not to the form: a
    // single entry means the preview sees the keys of child widgets and reports each click once.
    QCOMPARE(workbench_->keys.size(), std::size_t{1});
    QCOMPARE(workbench_->keys[0].first, int(Qt::Key_G));
    QTest::keyClick(&form_->Grd(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(workbench_->keys.back().first, int(Qt::Key_Down));
    QCOMPARE(workbench_->keys.back().second, int(Qt::ShiftModifier));

    QSignalSpy closed(form_.get(), &PermutationForm::ClosedByUser);
    // close() hides the form without destroying it, so form_ stays usable; the spy has to exist
    // before the signal is sent.
    form_->close();
    QVERIFY(form_->isHidden());
    QCOMPARE(closed.count(), 1);
  }

 private:
  std::unique_ptr<FakeWorkbench> workbench_;
  std::unique_ptr<PermutationForm> form_;
  std::unique_ptr<KeyPreview> preview_;
  std::vector<DialogCall> dialog_calls_;
  QString dialog_answer_;
};

}  // namespace kelvora

// Provides main with a QApplication; the moc include after it is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(kelvora::PermutationFormTest)
#include "permutation_form_test.moc"
