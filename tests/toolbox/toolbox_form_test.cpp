/*
 * Drives a real Toolbox window with clicks, keys and typed sizes and checks what reaches the state
 * and host behind it. A FakeWorkbench holds the GraphState and records redraws, status words, keys
 * and messages; the form works on it, and a KeyPreview passes the form's keys to it. Tests that
 * need a running form call Open, act, and then compare the records, which Open has just cleared.
 * For events in the middle of a run, AtYield posts an action that the next yield delivers, and the
 * resulting matrix is compared with one that the same procedure made undisturbed on a plain Host.
 */
#include "toolbox/toolbox_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "tests/toolbox/fake_workbench.h"
#include "toolbox/fill_spread.h"
#include "toolbox/smart_fill.h"
#include "toolbox/random_fill.h"
#include "view/key_preview.h"

namespace kelvora {

using testing::FakeWorkbench;

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// The matrix after a run of AutoComplete with nothing else happening.
CellMatrix CleanAutoComplete(int n) {
  // State and host are local, so nothing a test did to its own form can reach the reference run.
  GraphState state;
  Host host;
  const std::optional<SizeChoice> size = ChooseSize(n);
  // A refused size gives a default-constructed matrix instead of one of n vertices, so a
  // comparison with the form's matrix fails rather than passing by accident.
  if (!size || !InitMatrix(state, host, size->GraphSize, size->DoubleDegree)) return {};
  (void)AutoComplete(state, host);
  return state.Matrix;
}

// The matrix after a block fill with nothing else happening.
CellMatrix CleanBlockFill(int n, RunResult (*fill)(GraphState&, Host&), int row, int col,
                          int size) {
  GraphState state;
  Host host;
  const std::optional<SizeChoice> choice = ChooseSize(n);
  if (!choice || !InitMatrix(state, host, choice->GraphSize, choice->DoubleDegree)) return {};
  // A start that gives every fill something to do.
  for (int v = 2; v <= n; v += 3) (void)state.Matrix.ToggleEdge(1 + (v * 7) % n, v);
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = state.SelCols = static_cast<std::int16_t>(size);
  (void)fill(state, host);
  return state.Matrix;
}

// Recomputes the path counts on a copy and compares it with the original, which stays untouched.
// This catches a run that stopped between changing an edge and updating the counts that go with
// it.
bool CountsExact(const CellMatrix& matrix) {
  CellMatrix rebuilt = matrix;
  return rebuilt.RebuildPathCounts() == EditResult::Done && rebuilt == matrix;
}

}  // namespace

// Qt Test runs each private slot as a test of its own and calls cleanup after each one. The layout
// tests build a bench and form on the stack; the others share the three members below, which Open
// makes anew.
class ToolboxFormTest : public QObject {
  Q_OBJECT

 private:
  // Declared first because the form is built on it and the key preview keeps a raw pointer to it:
  // members are destroyed in reverse order, so the bench outlives both.
  std::unique_ptr<FakeWorkbench> bench_;
  std::unique_ptr<ToolboxForm> form_;
  // The key preview the owning window gives the Toolbox.
  std::unique_ptr<KeyPreview> preview_;

  // A form at the given size, shown, with the counters cleared.
  void Open(const char* size = "50") {
    // The old preview and form go before the bench is replaced. Some tests call Open in a loop,
    // and assigning bench_ first would destroy a bench that the old form still refers to.
    preview_.reset();
    form_.reset();
    bench_ = std::make_unique<FakeWorkbench>();
    form_ = std::make_unique<ToolboxForm>(*bench_);
    preview_ = std::make_unique<KeyPreview>([bench = bench_.get()](int key, int modifiers) {
      bench->HandleShortcutKey(key, modifiers);
    });
    preview_->Watch(form_.get());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Setting the size redraws and updates the extents, so it comes before Reset; otherwise every
    // count in the tests would include the start-up.
    form_->SetSizeText(Q(size));
    Reset();
  }
  // Clears only the records named here. Prompts, titles, labels, pixels, key modifiers, the
  // selection count and on_yield stay, so a test that checks one of those needs a fresh Open or
  // must allow for earlier entries. Setting yields to 0 lets AtYield count from the start of the
  // next procedure.
  void Reset() {
    bench_->redraws = 0;
    bench_->extent_updates = 0;
    bench_->status.clear();
    bench_->keys.clear();
    bench_->host.messages.clear();
    bench_->host.yields = 0;
    bench_->host.progress_values.clear();
    bench_->host.markers.clear();
  }
  GraphState& State() { return bench_->state; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& message : bench_->host.messages) texts.push_back(message.text);
    return texts;
  }
  // Runs `action` at the yield number `at` of the next long procedure, as a
  // posted event that the yield's event processing delivers.
  void AtYield(int at, std::function<void()> action) {
    // The zero timer leaves the action to the event loop, so it arrives as a user's click would,
    // not inside the on_yield call. The lambda copies `at` and `action` because both parameters
    // are gone when the yield comes. With the form as context, Qt drops the timer if the form is
    // destroyed first.
    bench_->host.on_yield = [this, at, action](int yields) {
      if (yields == at) QTimer::singleShot(0, form_.get(), action);
    };
  }

 private slots:
  void cleanup() {
    preview_.reset();
    form_.reset();
    bench_.reset();
  }

  void EveryCaptionFitsItsControl() {
    FakeWorkbench bench;
    ToolboxForm form(bench);
    std::vector<QAbstractButton*> controls;
    for (int index = 1; index <= 13; ++index) {
      // Indexes 8 and 9 have no button, so a null pointer is passed over here.
      if (form.Cmd(index) != nullptr) controls.push_back(form.Cmd(index));
    }
    for (int index = 1; index <= 3; ++index) controls.push_back(form.Opt(index));
    for (int index = 1; index <= 2; ++index) controls.push_back(form.Chk(index));
    for (QAbstractButton* control : controls) {
      QVERIFY(control != nullptr);
      QString shown = control->text();
      // In a Qt caption "&&" draws a single "&"; measured as written, "Fill && Spread" would come
      // out one character too wide.
      shown.replace(Q("&&"), Q("&"));
      const int text = control->fontMetrics().horizontalAdvance(shown);
      // Buttons centre their text; check boxes and option buttons put it
      // after their indicator.
      const bool option = qobject_cast<QRadioButton*>(control) != nullptr;
      const bool check = qobject_cast<QCheckBox*>(control) != nullptr;
      QStyle* style = control->style();
      // Indicator widths and spacings come from the style in use, so the check holds for whichever
      // style the test runs under. Push buttons only need 4 pixels beyond their text.
      const int indicator =
          option  ? style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control)
          : check ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control)
                  : 4;
      const int needed = text + indicator;
      QVERIFY2(needed <= control->width(),
               qPrintable(shown + Q(" needs %1 of %2 pixels").arg(needed).arg(control->width())));
    }
  }

  void EveryTextBoxShowsFourDigits() {
    FakeWorkbench bench;
    ToolboxForm form(bench);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QLineEdit* box : {form.Tbx(), form.Tbx2(), form.Tbx3()}) {
      // What a line edit shows of its text: the contents inside the frame,
      // less the text margins and the two pixels it keeps on each side.
      QStyleOptionFrame option;
      option.initFrom(box);
      option.rect = box->rect();
      option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
      const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
      const int room = contents.width() - box->textMargins().left() - box->textMargins().right() - 4;
      // 3250 is the longest size the typing test enters; the others try different digits, since
      // digit widths depend on the font.
      for (const QString& value : {Q("3250"), Q("8888"), Q("1234")}) {
        const int needed = box->fontMetrics().horizontalAdvance(value);
        QVERIFY2(needed <= room, qPrintable(box->objectName() + Q(" shows %1 of %2 pixels for ")
                                                                  .arg(room)
                                                                  .arg(needed) +
                                            value));
      }
      // Wholly inside the window, over no other control.
      const QRect place(box->mapTo(&form, QPoint(0, 0)), box->size());
      QVERIFY2(form.rect().contains(place), qPrintable(box->objectName()));
    }
    // Tbx2 is a child of the frame and Tbx3 of the form, so their geometry() values have different
    // origins. Mapping both to the form makes them comparable.
    const auto on_form = [&form](QWidget* control) {
      return QRect(control->mapTo(&form, QPoint(0, 0)), control->size());
    };
    QVERIFY(!on_form(form.Tbx2()).intersects(on_form(form.Tbx3())));
    // The caption of "User:" ends before the start box begins.
    QRadioButton* user = form.Opt(3);
    QStyle* style = user->style();
    // The right end of the drawn caption, not of the widget, decides here: left edge, indicator,
    // spacing, then text width.
    const int caption_right = on_form(user).left() +
                              style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, user) +
                              style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, user) +
                              user->fontMetrics().horizontalAdvance(user->text());
    QVERIFY2(caption_right <= on_form(form.Tbx2()).left(),
             qPrintable(Q("%1 > %2").arg(caption_right).arg(on_form(form.Tbx2()).left())));
  }

  void HasEveryControlWithItsCaptionAndPlace() {
    FakeWorkbench bench;
    ToolboxForm form(bench);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.windowTitle(), Q("Toolbox"));
    QVERIFY(form.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Places are given in 1/1440 inch and scaled by the logical resolution. At 96 dots per inch
    // the factor is 1/15, so rect(120, 120, 1215, 375) becomes 8, 8, 81, 25 pixels.
    const double sx = form.logicalDpiX() / 1440.0;
    const double sy = form.logicalDpiY() / 1440.0;
    auto rect = [&](int x, int y, int w, int h) {
      return QRect(qRound(x * sx), qRound(y * sy), qRound(w * sx), qRound(h * sy));
    };
    // Equal minimum and maximum sizes keep the user from resizing the window; at 96 dots per inch
    // it is 513 by 140 pixels.
    QCOMPARE(form.minimumSize(), QSize(qRound(7695 * sx), qRound(2100 * sy)));
    QCOMPARE(form.maximumSize(), form.minimumSize());

    const struct {
      int index;
      const char* caption;
      QRect place;
    } buttons[] = {
        {1, "Force Redraw", rect(120, 120, 1215, 375)},
        {2, "Clear Matrix", rect(120, 600, 1215, 375)},
        {3, "AutoComplete", rect(1440, 120, 1215, 375)},
        {4, "Random Fill", rect(1440, 600, 1215, 375)},
        {5, "Draw Map", rect(2760, 600, 1095, 375)},
        {6, "Vacancies", rect(3960, 600, 975, 375)},
        {7, "Smart Fill", rect(5040, 600, 855, 375)},
        {10, "Fill && Spread", rect(1440, 1080, 1215, 375)},
        {11, "Fill All 2", rect(5040, 1080, 855, 375)},
        {12, "StrongCheck", rect(2760, 1080, 1095, 375)},
        {13, "Swap R/C", rect(3960, 1080, 975, 375)},
    };
    for (const auto& b : buttons) {
      QPushButton* button = form.Cmd(b.index);
      QVERIFY2(button != nullptr, b.caption);
      QCOMPARE(button->text(), Q(b.caption));
      QCOMPARE(button->geometry(), b.place);
    }
    QVERIFY(form.Cmd(8) == nullptr && form.Cmd(9) == nullptr);

    const struct {
      QCheckBox* box;
      const char* caption;
      QRect place;
    } checks[] = {
        {form.Chk(1), "StrongCheck", rect(120, 1080, 1335, 195)},
        {form.Chk(2), "Spread", rect(120, 1320, 975, 195)},
        {form.Chk2(), "Mix", rect(4200, 120, 735, 195)},
        {form.Chk3(), "Sym", rect(4200, 360, 735, 195)},
        {form.Chk5(), "1Row", rect(4920, 120, 735, 195)},
        {form.Chk6(), "1Col", rect(4920, 360, 735, 195)},
        {form.Chk4(), "Stop", rect(6000, 1320, 735, 195)},
        {form.Chk7(), "Back", rect(6720, 1320, 735, 195)},
    };
    for (const auto& c : checks) {
      QCOMPARE(c.box->text(), Q(c.caption));
      QCOMPARE(c.box->geometry(), c.place);
      QVERIFY(!c.box->isChecked());
    }

    QCOMPARE(form.Lbl()->text(), Q("Size:"));
    QCOMPARE(form.Lbl()->pos(), rect(2760, 200, 0, 0).topLeft());
    QCOMPARE(form.Tbx()->text(), Q("1"));
    QCOMPARE(form.Tbx()->geometry(), rect(3240, 120, 495, 285));
    QCOMPARE(form.Fra()->title(), Q("Grid Pattern"));
    QCOMPARE(form.Fra()->geometry(), rect(6000, 0, 1575, 1215));
    const char* options[] = {"None", "Canonic form", "User:"};
    const QRect option_places[] = {rect(120, 240, 855, 315), rect(120, 600, 1335, 195),
                                   rect(120, 840, 975, 315)};
    for (int i = 1; i <= 3; ++i) {
      QCOMPARE(form.Opt(i)->text(), Q(options[i - 1]));
      QCOMPARE(form.Opt(i)->parentWidget(), form.Fra());
      // "User:" gives up the part of its width that the start box needs.
      QCOMPARE(form.Opt(i)->pos(), option_places[i - 1].topLeft());
      QCOMPARE(form.Opt(i)->height(), option_places[i - 1].height());
      QVERIFY(form.Opt(i)->width() <= option_places[i - 1].width());
      // The first two options must keep their full width; just the third may be narrower.
      if (i < 3) QCOMPARE(form.Opt(i)->width(), option_places[i - 1].width());
      QCOMPARE(form.Opt(i)->isChecked(), i == 1);
    }
    QCOMPARE(form.Tbx2()->parentWidget(), form.Fra());
    QCOMPARE(form.Tbx2()->text(), Q("0"));
    // The grid boxes keep their rows; their widths fit four digits (below).
    QCOMPARE(form.Tbx2()->y(), rect(840, 840, 255, 285).y());
    QCOMPARE(form.Tbx2()->height(), rect(840, 840, 255, 285).height());
    QCOMPARE(form.Tbx3()->parentWidget(), &form);
    QCOMPARE(form.Tbx3()->text(), Q("5"));
    QCOMPARE(form.Tbx3()->y(), rect(7200, 840, 255, 285).y());
    QCOMPARE(form.Tbx3()->height(), rect(7200, 840, 255, 285).height());
    // Over the frame's right edge, and drawn above it.
    QVERIFY(form.Fra()->geometry().contains(form.Tbx3()->geometry().topLeft()));
    // The frame and this box are siblings that overlap, so stacking order decides which one gets
    // the clicks. childAt returns the topmost child at that point.
    QCOMPARE(form.childAt(form.Tbx3()->geometry().center()), form.Tbx3());
    QCOMPARE(form.Sld()->geometry(), rect(0, 1560, 7695, 495));
    QCOMPARE(form.Sld()->value(), ToolboxForm::kStartCellSize);
    QCOMPARE(form.CellSizeValue(), 12);
    QVERIFY(form.Sld()->minimum() >= 1 && form.Sld()->maximum() <= 255);
    // With tracking on, every step of a drag would report a new value and cause a redraw of its
    // own.
    QVERIFY(!form.Sld()->hasTracking());

    form.SetColumnCaption(17);
    QCOMPARE(form.windowTitle(), Q("Toolbox (17)"));
  }

  void StartUpSizeSetsTheMatrix() {
    // Size 1 makes no matrix, so GraphSize is still 0 until the first usable size arrives.
    Open("1");
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(0));
    form_->SetSizeText(Q("50"));
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(50));
    QCOMPARE(State().DoubleDegree, static_cast<std::int16_t>(14));
    QCOMPARE(State().Matrix.size(), 50);
    QCOMPARE(bench_->redraws, 1);
    QCOMPARE(bench_->extent_updates, 1);
    QCOMPARE(bench_->host.labels[2], std::string("50"));
  }

  void TypingASizeKeyByKeyMakesANewMatrixEachTime() {
    Open();
    form_->Tbx()->setFocus();
    form_->Tbx()->clear();  // 0: nothing changes
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(50));
    // Every prefix of 3250 is a size in its own right. The expected d values equal 2 * sqrt(n -
    // 1), rounded: for 32 that is 2 * sqrt(31) = 11.1, so 11, and for 3250 it is 2 * 57 = 114.
    const struct {
      Qt::Key key;
      int n, d;
    } steps[] = {
        {Qt::Key_3, 3, 3}, {Qt::Key_2, 32, 11}, {Qt::Key_5, 325, 36}, {Qt::Key_0, 3250, 114}};
    for (const auto& step : steps) {
      (void)State().Matrix.ToggleEdge(1, 2);
      // The edge toggled just before marks the old matrix, so equality with an empty one shows
      // that the key really made a new matrix.
      QTest::keyClick(form_->Tbx(), step.key);
      QCOMPARE(static_cast<int>(State().GraphSize), step.n);
      QCOMPARE(static_cast<int>(State().DoubleDegree), step.d);
      QCOMPARE(State().Matrix, CellMatrix(step.n));
    }
    QCOMPARE(form_->Tbx()->text(), Q("3250"));
    QCOMPARE(bench_->keys, (std::vector<int>{Qt::Key_3, Qt::Key_2, Qt::Key_5, Qt::Key_0}));
    QCOMPARE(bench_->redraws, 4);

    // Deleting the 0 goes back to 325 as a new size, unlike typing another digit after 325, which
    // the next test covers.
    QTest::keyClick(form_->Tbx(), Qt::Key_Backspace);
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(325));
  }

  void AFourthDigitOtherThanZeroAfter325IsIgnored() {
    Open();
    form_->Tbx()->setFocus();
    // 3251 to 3259 stay visible in the box but must leave the matrix of 325 with its edge. The
    // missing digit 0 is the accepted case, 3250.
    for (char digit = '1'; digit <= '9'; ++digit) {
      form_->SetSizeText(Q("325"));
      (void)State().Matrix.ToggleEdge(1, 2);
      const CellMatrix before = State().Matrix;
      // Puts the cursor behind the 5 without a selection, so the digit is appended rather than
      // inserted elsewhere or typed over the text.
      form_->Tbx()->end(false);
      QTest::keyClicks(form_->Tbx(), QString(QLatin1Char(digit)));
      QCOMPARE(form_->Tbx()->text(), Q("325") + QLatin1Char(digit));
      QCOMPARE(State().GraphSize, static_cast<std::int16_t>(325));
      QCOMPARE(State().Matrix, before);
    }
  }

  void PastedTextCountsByItsLeadingNumber() {
    Open();
    // The rows build on each other: "abc" has no leading number, so the 12 and 7 of the row before
    // it remain. Halves go to the even neighbour: 50.5 gives 50 but 51.5 gives 52. Pasting is what
    // brings such text into the box, since typed letters and dots are kept out.
    const struct {
      const char* text;
      int n, d;
    } cases[] = {{"50.5", 50, 14}, {"51.5", 52, 14}, {"12abc", 12, 7}, {"abc", 12, 7}};
    form_->Tbx()->setFocus();
    for (const auto& c : cases) {
      QGuiApplication::clipboard()->setText(Q(c.text));
      form_->Tbx()->selectAll();
      QTest::keyClick(form_->Tbx(), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(form_->Tbx()->text(), Q(c.text));
      QCOMPARE(static_cast<int>(State().GraphSize), c.n);
      QCOMPARE(static_cast<int>(State().DoubleDegree), c.d);
    }
  }

  void LettersDoNotAppearButStillReachTheShortcutTable() {
    Open();
    form_->Tbx()->setFocus();
    form_->Tbx()->end(false);
    QTest::keyClicks(form_->Tbx(), Q("ab.-+ X"));
    QCOMPARE(form_->Tbx()->text(), Q("50"));
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(50));
    // Seven characters give seven keys, the blank included. Even a key whose character the box
    // refuses must be passed on.
    QCOMPARE(bench_->keys.size(), std::size_t{7});
    QCOMPARE(bench_->keys.front(), static_cast<int>(Qt::Key_A));
    // Keys that type no character still edit the box.
    QTest::keyClick(form_->Tbx(), Qt::Key_Home);
    QTest::keyClick(form_->Tbx(), Qt::Key_Delete);
    // Home and Delete remove the 5 of "50". The 0 that is left is no size, so the matrix keeps its
    // 50 vertices.
    QCOMPARE(form_->Tbx()->text(), Q("0"));
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(50));
  }

  void EveryKeyReachesTheShortcutTableOnce() {
    Open();
    const struct {
      QWidget* widget;
      Qt::Key key;
    } cases[] = {
        {form_->Tbx2(), Qt::Key_P},      {form_->Tbx3(), Qt::Key_Return},
        {form_->Cmd(1), Qt::Key_F2},     {form_->Sld(), Qt::Key_Right},
        {form_->Chk4(), Qt::Key_Escape}, {form_->Opt(2), Qt::Key_G},
    };
    // Qt hands a key that a control ignores on to its parent, so the same press can pass through
    // several widgets. Comparing the whole list shows that the table still gets it once.
    for (const auto& c : cases) {
      bench_->keys.clear();
      c.widget->setFocus();
      QTest::keyClick(c.widget, c.key, Qt::ShiftModifier);  // Shift itself comes first
      QCOMPARE(bench_->keys, (std::vector<int>{Qt::Key_Shift, c.key}));
      QCOMPARE(bench_->key_modifiers.back(), static_cast<int>(Qt::ShiftModifier));
    }
    // The focused control still receives the key afterwards.
    form_->Sld()->setFocus();
    // The shortcut table only looks at the key; the slider must still move by its single step.
    const int before = form_->Sld()->value();
    QTest::keyClick(form_->Sld(), Qt::Key_Right);
    QCOMPARE(form_->Sld()->value(), before + 1);
  }

  void CommandsWithoutAProcedureChangeOnlyTheStatus() {
    Open();
    (void)State().Matrix.ToggleEdge(3, 4);
    const CellMatrix before = State().Matrix;
    // 8 and 9 have no button and 0 and 99 lie outside the button range, so the handler is called
    // directly. Each still has to end the "working" it started.
    for (int index : {8, 9, 0, 99}) {
      Reset();
      form_->Cmd_Click(index);
      QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
      QCOMPARE(bench_->redraws, 0);
      QCOMPARE(State().Matrix, before);
      QVERIFY(bench_->host.messages.empty());
      QVERIFY(bench_->host.progress_values.empty());
    }
  }

  void ForceRedrawRedrawsOnce() {
    Open();
    QTest::mouseClick(form_->Cmd(1), Qt::LeftButton);
    QCOMPARE(bench_->redraws, 1);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
  }

  void ClearMatrixKeepsSizeSeparatorsAndProperties() {
    Open();
    form_->SelectGridPattern(2);
    State().CursorRow = 7;
    State().SelRows = 3;
    State().SelectionVisible = true;
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {10, 40}}) (void)State().Matrix.ToggleEdge(a, b);
    const std::vector<std::uint8_t> separators = State().GridLines;
    const auto labels = bench_->host.labels;
    Reset();
    QTest::mouseClick(form_->Cmd(2), Qt::LeftButton);
    QCOMPARE(State().Matrix, CellMatrix(50));
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(50));
    QCOMPARE(State().DoubleDegree, static_cast<std::int16_t>(14));
    QCOMPARE(State().GridLines, separators);
    QCOMPARE(State().CursorRow, static_cast<std::int16_t>(7));
    QCOMPARE(State().SelRows, static_cast<std::int16_t>(3));
    QVERIFY(State().SelectionVisible);
    QCOMPARE(bench_->host.labels, labels);
    // The size is unchanged, so the scroll extents need no update, only the single redraw.
    QCOMPARE(bench_->extent_updates, 0);
    QCOMPARE(bench_->redraws, 1);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
  }

  void TheSliderRedrawsExactlyOnce() {
    Open();
    // Scrolled to the far corner at 20 pixels: a smaller cell lowers both
    // scroll maxima below their values.
    form_->Sld()->setValue(20);
    // Parks the view as far right and down as it goes, so that the smaller cell size has to move
    // both scroll positions.
    State().LeftCol = 50 - State().VisibleCols;
    State().TopRow = 50 - State().VisibleRows;
    Reset();
    form_->Sld()->setValue(8);
    QCOMPARE(static_cast<int>(State().CellSize), 8);
    QCOMPARE(bench_->extent_updates, 1);
    // One redraw must cover the new cell size and both corrected scroll positions, though each
    // alone could ask for its own.
    QCOMPARE(bench_->redraws, 1);
    QCOMPARE(State().LeftCol, 0);
    QCOMPARE(State().TopRow, 0);
    QVERIFY(!State().SuppressScrollRedraw);

    // Dragging changes the value once, when the thumb is released.
    Reset();
    // setSliderDown and setSliderPosition imitate a drag. Without tracking, the value changes on
    // release, so position 20 is passed over and just 30 takes effect.
    form_->Sld()->setSliderDown(true);
    form_->Sld()->setSliderPosition(20);
    form_->Sld()->setSliderPosition(30);
    QCOMPARE(bench_->redraws, 0);
    form_->Sld()->setSliderDown(false);
    QCOMPARE(static_cast<int>(State().CellSize), 30);
    QCOMPARE(bench_->redraws, 1);
  }

  void RaisingTheSliderMinimumMovesAPositionBelowIt() {
    Open();
    form_->Sld()->setValue(3);
    Reset();
    form_->RaiseCellSizeMinimum(5);
    QCOMPARE(form_->Sld()->minimum(), 5);
    QCOMPARE(static_cast<int>(State().CellSize), 5);
    QCOMPARE(bench_->redraws, 1);
    form_->Sld()->setValue(12);
    Reset();
    // The minimum is already 5 and 12 lies above it, so this second call must neither move the
    // slider nor redraw.
    form_->RaiseCellSizeMinimum(5);
    QCOMPARE(static_cast<int>(State().CellSize), 12);
    QCOMPARE(bench_->redraws, 0);
  }

  void GridPatternOptionsApplyAndRedrawOncePerClick() {
    Open();
    QTest::mouseClick(form_->Opt(2), Qt::LeftButton);
    QCOMPARE(form_->SelectedGridPattern(), 2);
    QCOMPARE(bench_->redraws, 1);
    std::vector<int> thick;
    for (std::size_t l = 0; l < State().GridLines.size(); ++l) {
      if (State().GridLines[l] == 2) thick.push_back(static_cast<int>(l));
    }
    QCOMPARE(thick, (std::vector<int>{0, 1, 8, 14, 20, 26, 32, 38, 44, 50}));

    // A new size clears the separators; clicking the selected option again
    // brings them back.
    form_->SetSizeText(Q("30"));
    QCOMPARE(std::count(State().GridLines.begin(), State().GridLines.end(), 2), 0);
    Reset();
    // A click on a radio button that is already checked emits clicked but not toggled, so the
    // pattern must be applied on the click; otherwise it could not be brought back after a size
    // change.
    QTest::mouseClick(form_->Opt(2), Qt::LeftButton);
    QCOMPARE(bench_->redraws, 1);
    QVERIFY(std::count(State().GridLines.begin(), State().GridLines.end(), 2) > 0);

    // "User:" reads the two boxes when it is clicked.
    form_->Tbx2()->setText(Q("3"));
    form_->Tbx3()->setText(Q("10"));
    Reset();
    QTest::mouseClick(form_->Opt(3), Qt::LeftButton);
    QCOMPARE(bench_->redraws, 1);
    thick.clear();
    for (std::size_t l = 0; l < State().GridLines.size(); ++l) {
      if (State().GridLines[l] == 2) thick.push_back(static_cast<int>(l));
    }
    // Start 3 and step 10 give 3, 13 and 23; the next line, 33, would lie beyond size 30.
    QCOMPARE(thick, (std::vector<int>{3, 13, 23}));
    form_->Tbx3()->setText(Q("7"));
    QCOMPARE(State().GridLines[13], std::uint8_t{2});  // not read until clicked

    // The P key's step: 3 -> 1 -> 2 -> 3, one redraw each.
    Reset();
    for (int expected : {1, 2, 3}) {
      form_->StepGridPattern();
      QCOMPARE(form_->SelectedGridPattern(), expected);
    }
    QCOMPARE(bench_->redraws, 3);
    QCOMPARE(State().GridLines[10], std::uint8_t{2});  // 3, 10, 17, 24 now
  }

  void TheStrongCheckSwitchRedrawsAndTheOthersDoNothing() {
    Open();
    QTest::mouseClick(form_->Chk(1), Qt::LeftButton);
    QVERIFY(State().StrongCheckDisplay);
    QCOMPARE(bench_->redraws, 1);
    QTest::mouseClick(form_->Chk(1), Qt::LeftButton);
    QVERIFY(!State().StrongCheckDisplay);
    QCOMPARE(bench_->redraws, 2);
    for (QCheckBox* box : {form_->Chk(2), form_->Chk2(), form_->Chk3(), form_->Chk4(),
                           form_->Chk5(), form_->Chk6(), form_->Chk7()}) {
      QTest::mouseClick(box, Qt::LeftButton);
      QVERIFY(box->isChecked());
    }
    QCOMPARE(bench_->redraws, 2);
    QVERIFY(bench_->status.empty());
    QVERIFY(!State().StrongCheckDisplay);
  }

  void TheProcedureButtonsRunAndEndAsTheyShould() {
    Open();
    QTest::mouseClick(form_->Cmd(6), Qt::LeftButton);
    // The empty matrix of 50 vertices has 50 * 49 / 2 = 1225 vacancies. Counting changes no cell,
    // so no redraw follows.
    QCOMPARE(Messages(), (std::vector<std::string>{"1225"}));
    QCOMPARE(bench_->host.messages[0].caption, std::string());
    QCOMPARE(bench_->redraws, 0);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));

    Reset();
    QTest::mouseClick(form_->Cmd(3), Qt::LeftButton);
    QCOMPARE(State().Matrix, CleanAutoComplete(50));
    QCOMPARE(bench_->redraws, 1);
    // The progress bar runs up to the number of vertices and must be back at 0 when the run is
    // over.
    QCOMPARE(bench_->host.progress_maximum, 50);
    QCOMPARE(bench_->host.progress_values.back(), 0);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));

    Reset();
    State().SelRows = 50;
    State().SelCols = 50;
    QTest::mouseClick(form_->Cmd(12), Qt::LeftButton);
    QVERIFY(!bench_->host.markers.empty());
    QCOMPARE(bench_->redraws, 0);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));

    Reset();
    QTest::mouseClick(form_->Cmd(5), Qt::LeftButton);
    // One pixel for every cell: 50 * 50 = 2500.
    QCOMPARE(bench_->host.pixels.size(), std::size_t{2500});
    QCOMPARE(bench_->redraws, 0);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
  }

  void TheBlockFillButtonsRunAndEndAsTheyShould() {
    const struct {
      int index;
      RunResult (*fill)(GraphState&, Host&);
      int redraws;  // besides those of the fill itself
    } buttons[] = {{7, SmartFill, 0}, {10, FillAndSpread, 1}, {11, FillAll2, 0}};
    for (const auto& button : buttons) {
      Open("50");
      // The same start edges as in CleanBlockFill, without which the matrices could not match; v =
      // 8 gives 1 + 56 % 50 = 7, so edge 7-8. Cursor and block size below must match its arguments
      // too.
      for (int v = 2; v <= 50; v += 3) (void)State().Matrix.ToggleEdge(1 + (v * 7) % 50, v);
      State().CursorRow = 21;
      State().CursorCol = 27;
      State().SelRows = State().SelCols = 6;
      Reset();
      QTest::mouseClick(form_->Cmd(button.index), Qt::LeftButton);
      QCOMPARE(State().Matrix, CleanBlockFill(50, button.fill, 21, 27, 6));
      QVERIFY(Messages().empty());
      QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
      QVERIFY(bench_->redraws > button.redraws);
      QVERIFY(!State().Busy());
    }
    // Open makes a new bench for each button, so these two checks concern only the last one, index
    // 11.
    QCOMPARE(bench_->selections, 15);
    QCOMPARE(bench_->host.caption, std::string("Toolbox (50)"));

    // A selection that is not square: a message, nothing else.
    for (int index : {7, 10}) {
      Open("50");
      State().SelRows = 2;
      State().SelCols = 3;
      Reset();
      form_->Cmd_Click(index);
      QCOMPARE(Messages().size(), std::size_t{1});
      QCOMPARE(State().Matrix, CellMatrix(50));
      QCOMPARE(bench_->redraws, 0);
      QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
    }
  }

  void ClosingDuringABlockFillEndsItCleanly() {
    for (int index : {7, 10, 11}) {
      Open("50");
      State().CursorRow = 15;
      State().CursorCol = 21;
      State().SelRows = State().SelCols = 6;
      // closing is true at the second yield alone and would turn false again at a third. The count
      // of 2 below therefore shows that the fill stopped at the first yield that reported it.
      bench_->host.on_yield = [this](int yields) { bench_->host.closing = yields == 2; };
      form_->Cmd_Click(index);
      QCOMPARE(bench_->host.yields, 2);
      QVERIFY(!State().Busy());
      QVERIFY(CountsExact(State().Matrix));
      // No "ready" follows when the window is closing, unlike after a finished or refused command.
      QCOMPARE(bench_->status, (std::vector<std::string>{"working"}));
    }
  }

  void SwapRowsAndColumnsAsksTwiceAndSaysWhyItRefuses() {
    Open("6");
    (void)State().Matrix.ToggleEdge(1, 2);
    bench_->host.answers = {"2", "5"};
    QTest::mouseClick(form_->Cmd(13), Qt::LeftButton);
    CellMatrix expected(6);
    (void)expected.ToggleEdge(1, 5);
    QCOMPARE(State().Matrix, expected);
    QCOMPARE(bench_->host.prompts, (std::vector<std::string>{"Enter row 1:", "Enter row 2:"}));
    QVERIFY(bench_->host.messages.empty());
    QCOMPARE(bench_->redraws, 1);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));

    Reset();
    bench_->host.answers = {"1", "x"};
    form_->Cmd_Click(13);
    QCOMPARE(State().Matrix, expected);
    QCOMPARE(Messages(),
             (std::vector<std::string>{"\"x\" is not a whole number; the matrix is unchanged."}));
    // The refused swap still redraws once, whereas a cancelled Random Fill draws nothing.
    QCOMPARE(bench_->redraws, 1);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
  }

  void RandomFillAsksRedrawsEveryRowAndEndsReady() {
    Open("5");
    State().CursorRow = 1;
    State().CursorCol = 1;
    State().SelRows = 3;
    State().SelCols = 5;
    bench_->host.answers = {std::string("2")};
    QTest::mouseClick(form_->Cmd(4), Qt::LeftButton);
    QCOMPARE(bench_->host.prompts, std::vector<std::string>{"Iterations"});
    QCOMPARE(bench_->host.titles, std::vector<std::string>{"Enter number of iterations:"});
    QCOMPARE(bench_->redraws, 3);  // one per row; the ending draws nothing more
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
    QVERIFY(bench_->host.messages.empty());
    // Rows 1 to 3 each chose their leftmost vacancy: every trial of every
    // candidate completes the five-cycle.
    CellMatrix expected(5);
    // Row 1 takes 2; row 2 already holds 1 and takes 3; row 3 already holds 2 and takes 4, because
    // an edge 3-1 would close the triangle 1-2-3, which a five-cycle does not have.
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}}) (void)expected.ToggleEdge(a, b);
    QCOMPARE(State().Matrix, expected);
    QCOMPARE(bench_->host.labels[8], std::string("10"));
    QCOMPARE(bench_->host.labels[12], std::string("100%"));
    QVERIFY(!State().Busy());

    Reset();
    bench_->host.answers = {std::nullopt};
    form_->Cmd_Click(4);
    QCOMPARE(Messages(),
             (std::vector<std::string>{"Random Fill was cancelled. The matrix is unchanged."}));
    QCOMPARE(State().Matrix, expected);
    QCOMPARE(bench_->redraws, 0);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
  }

  void ASecondLongProcedureDuringAYieldIsRefused() {
    for (int second : {3, 4, 5, 6, 12}) {
      Open("120");
      State().SelRows = 20;
      State().SelCols = 20;
      // The click arrives at the fourth yield, while the outer AutoComplete is still on the stack.
      // With index 3 the procedure is refused because of itself.
      AtYield(4, [this, second] { QTest::mouseClick(form_->Cmd(second), Qt::LeftButton); });
      form_->Cmd_Click(3);
      QCOMPARE(Messages(),
               (std::vector<std::string>{"Please wait: AutoComplete is still running."}));
      // A finished Draw Map fills pixels and StrongCheck adds markers, as the button test shows,
      // so empty lists mean that neither one ran.
      QVERIFY(bench_->host.pixels.empty());
      QVERIFY(bench_->host.markers.empty());
      QCOMPARE(State().Matrix, CleanAutoComplete(120));
      // The refused click leaves the status to the run, which ends it.
      QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
      QVERIFY(!State().Busy());
    }
  }

  void DuringRandomFillOtherProceduresAreRefusedAndViewingStaysLive() {
    // The matrix an undisturbed run leaves.
    GraphState reference;
    {
      Host quiet;
      QVERIFY(bool(InitMatrix(reference, quiet, 26, 10)));
      reference.SelRows = 3;
      reference.SelCols = 26;
      // The same size, selection and 20 iterations as in the form below, but given directly
      // instead of through an input box. The comparison relies on the fill making the same choices
      // each time from the same start.
      QVERIFY(RandomFillWithTrials(reference, quiet, 20, {2}).end == RunEnd::Finished);
    }
    Open("26");
    State().SelRows = 3;
    State().SelCols = 26;
    bench_->host.answers = {std::string("20")};
    // Three events in one yield: the first two would change the matrix and give one message each,
    // in this order. The slider touches only the view and goes through.
    AtYield(2, [this] {
      QTest::mouseClick(form_->Cmd(3), Qt::LeftButton);  // AutoComplete
      form_->SetSizeText(Q("50"));
      form_->Sld()->setValue(6);
    });
    form_->Cmd_Click(4);
    QCOMPARE(Messages(),
             (std::vector<std::string>{
                 "Please wait: Random Fill is still running.",
                 "The matrix cannot be replaced while Random Fill is running."}));
    QCOMPARE(static_cast<int>(State().CellSize), 6);
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(26));
    QCOMPARE(State().Matrix, reference.Matrix);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
    QVERIFY(!State().Busy());
  }

  void CommandsDuringAnotherWindowsProcedureLeaveTheStatusAlone() {
    // A procedure of the Tools menu sets no working state; a Toolbox click
    // during its yields must not leave one behind that nothing would end.
    Open("30");
    Reset();
    {
      // Holds the state busy without any Toolbox command having set "working", as a procedure
      // started from elsewhere would.
      LongProcedureGuard gauss(State(), "Gauss reduction");
      QVERIFY(gauss.acquired());
      // Only 3 and 6 are long procedures and give the two messages; 1 merely redraws and 8 does
      // nothing, so both pass silently.
      for (int index : {1, 3, 6, 8}) form_->Cmd_Click(index);
    }
    QCOMPARE(bench_->status, std::vector<std::string>{});
    QCOMPARE(Messages(), (std::vector<std::string>{"Please wait: Gauss reduction is still running.",
                                                   "Please wait: Gauss reduction is still running."}));
  }

  void ASizeChangeOrClearDuringAYieldIsRefused() {
    Open("120");
    form_->Tbx()->setFocus();
    form_->Tbx()->end(false);
    // The key turns the box into "1207". As the new size is refused, the text has to return to
    // "120", or box and matrix would disagree.
    AtYield(4, [this] { QTest::keyClick(form_->Tbx(), Qt::Key_7); });
    form_->Cmd_Click(3);
    QCOMPARE(
        Messages(),
        (std::vector<std::string>{"The matrix cannot be replaced while AutoComplete is running."}));
    QCOMPARE(form_->Tbx()->text(), Q("120"));
    QCOMPARE(State().GraphSize, static_cast<std::int16_t>(120));
    QCOMPARE(State().Matrix, CleanAutoComplete(120));

    form_->SetSizeText(Q("120"));
    Reset();
    AtYield(4, [this] { QTest::mouseClick(form_->Cmd(2), Qt::LeftButton); });
    form_->Cmd_Click(3);
    QCOMPARE(
        Messages(),
        (std::vector<std::string>{"The matrix cannot be cleared while AutoComplete is running."}));
    QCOMPARE(State().Matrix, CleanAutoComplete(120));
  }

  void ViewingStaysLiveDuringARun() {
    Open("120");
    AtYield(4, [this] {
      QTest::mouseClick(form_->Cmd(1), Qt::LeftButton);  // Force Redraw
      form_->Sld()->setValue(6);
      QTest::mouseClick(form_->Chk(1), Qt::LeftButton);
    });
    form_->Cmd_Click(3);
    QCOMPARE(static_cast<int>(State().CellSize), 6);
    QVERIFY(State().StrongCheckDisplay);
    QCOMPARE(bench_->redraws, 4);  // three during the run, one at its end
    QCOMPARE(State().Matrix, CleanAutoComplete(120));
    QVERIFY(bench_->host.messages.empty());
    // Force Redraw touched the status neither way in the middle of the run.
    QCOMPARE(bench_->status, (std::vector<std::string>{"working", "ready"}));
  }

  void ClosingDuringARunEndsItCleanly() {
    Open("120");
    // The run has to end at the seventh yield, the only one that reports closing, and release its
    // hold on the state.
    bench_->host.on_yield = [this](int yields) { bench_->host.closing = yields == 7; };
    form_->Cmd_Click(3);
    QCOMPARE(bench_->host.yields, 7);
    QVERIFY(!State().Busy());
    QVERIFY(CountsExact(State().Matrix));
    // A closing window gets no final redraw and no "ready", but the progress bar still goes back
    // to 0.
    QCOMPARE(bench_->redraws, 0);
    QCOMPARE(bench_->status, (std::vector<std::string>{"working"}));
    QCOMPARE(bench_->host.progress_values.back(), 0);
  }

  void ActivatingTheWindowSelectsTheSizeText() {
    Open();
    // Another window has to take the activation first, since activating an already active form
    // changes nothing. Clearing the selection makes sure that what is selected afterwards came
    // from the activation.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->Tbx()->deselect();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(form_->Tbx()->selectedText(), Q("50"));
  }

  void TheCloseBoxHidesTheWindow() {
    Open();
    QSignalSpy closed(form_.get(), &ToolboxForm::Closed);
    // The form is still used after close, so closing may hide it but not delete it; form_ remains
    // its owner.
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(closed.count(), 1);
  }
};

}  // namespace kelvora

// Supplies main with the application object that widgets need. The class with Q_OBJECT stands in a
// source file, so its generated moc code is included here, after the class definition it depends
// on.
QTEST_MAIN(kelvora::ToolboxFormTest)
#include "toolbox_form_test.moc"
