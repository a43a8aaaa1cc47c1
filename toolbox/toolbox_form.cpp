#include "toolbox/toolbox_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <string>

#include "core/number_text.h"
#include "toolbox/random_fill.h"
#include "toolbox/fill_spread.h"
#include "toolbox/smart_fill.h"
#include "toolbox/toolbox_commands.h"
#include "view/grid_pattern.h"
#include "view/view_geometry.h"
#include "view/workbench.h"

namespace kelvora {

namespace {

// The client area in twips.
constexpr int kClientWidth = 7695;
constexpr int kClientHeight = 2100;

struct ControlPlace {
  int index;
  const char* caption;
  int left, top, width, height;
};

constexpr ControlPlace kButtons[] = {
    {1, "Force Redraw", 120, 120, 1215, 375},   {2, "Clear Matrix", 120, 600, 1215, 375},
    {3, "AutoComplete", 1440, 120, 1215, 375},  {4, "Random Fill", 1440, 600, 1215, 375},
    {5, "Draw Map", 2760, 600, 1095, 375},      {6, "Vacancies", 3960, 600, 975, 375},
    {7, "Smart Fill", 5040, 600, 855, 375},     {10, "Fill && Spread", 1440, 1080, 1215, 375},
    {11, "Fill All 2", 5040, 1080, 855, 375},   {12, "StrongCheck", 2760, 1080, 1095, 375},
    {13, "Swap R/C", 3960, 1080, 975, 375},
};

constexpr ControlPlace kOptions[] = {
    {1, "None", 120, 240, 855, 315},
    {2, "Canonic form", 120, 600, 1335, 195},
    {3, "User:", 120, 840, 975, 315},
};

QString Text(const char* text) { return QString::fromUtf8(text); }

// The digit filter of the size box: characters other than digits and
// backspace are dropped. Keys that type no character (arrows, Delete) and
// shortcuts such as Ctrl+V pass; pasted text is read by its leading number.
bool PassesDigitFilter(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty()) return true;
  if ((key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0) return true;
  const QChar c = text.at(0);
  if (c == QChar(8)) return true;
  if (!c.isPrint()) return true;
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

ToolboxForm::ToolboxForm(Workbench& workbench, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      workbench_(workbench) {
  setWindowTitle(Text("Toolbox"));
  // The captions were sized for a small 8-point dialog font of Arial's
  // widths (Liberation Sans stands in where Arial is missing); wider
  // desktop fonts would cut them off.
  QFont small(Text("Arial"));
  small.setStyleHint(QFont::SansSerif);
  small.setPointSizeF(8);
  setFont(small);

  for (const ControlPlace& place : kButtons) {
    auto* button = new QPushButton(Text(place.caption), this);
    button->setObjectName(Text("Cmd(%1)").arg(place.index));
    cmd_[place.index] = button;
    const int index = place.index;
    connect(button, &QPushButton::clicked, this, [this, index] { Cmd_Click(index); });
  }

  auto check = [this](const char* name, const char* caption) {
    auto* box = new QCheckBox(Text(caption), this);
    box->setObjectName(Text(name));
    return box;
  };
  chk_[1] = check("Chk(1)", "StrongCheck");
  chk_[2] = check("Chk(2)", "Spread");
  chk2_ = check("Chk2", "Mix");
  chk3_ = check("Chk3", "Sym");
  chk5_ = check("Chk5", "1Row");
  chk6_ = check("Chk6", "1Col");
  chk4_ = check("Chk4", "Stop");
  chk7_ = check("Chk7", "Back");
  connect(chk_[1], &QCheckBox::toggled, this, [this](bool checked) {
    workbench_.State().StrongCheckDisplay = checked;
    workbench_.RedrawMatrix();
  });

  lbl_ = new QLabel(Text("Size:"), this);
  lbl_->setObjectName(Text("Lbl"));
  tbx_ = new QLineEdit(Text("1"), this);
  tbx_->setObjectName(Text("Tbx"));
  accepted_size_text_ = tbx_->text();
  connect(tbx_, &QLineEdit::textChanged, this, &ToolboxForm::SizeChanged);

  fra_ = new QGroupBox(Text("Grid Pattern"), this);
  fra_->setObjectName(Text("Fra"));
  for (const ControlPlace& place : kOptions) {
    auto* option = new QRadioButton(Text(place.caption), fra_);
    option->setObjectName(Text("Opt(%1)").arg(place.index));
    opt_[place.index] = option;
    const int index = place.index;
    connect(option, &QRadioButton::pressed, this, [this] { option_pressed_ = true; });
    connect(option, &QRadioButton::released, this, [this] { option_pressed_ = false; });
    connect(option, &QRadioButton::clicked, this, [this, index] { ApplyGridPattern(index); });
    connect(option, &QRadioButton::toggled, this,
            [this, index](bool checked) { OptionToggled(index, checked); });
  }
  {
    const QSignalBlocker blocker(opt_[1]);
    opt_[1]->setChecked(true);
  }
  tbx2_ = new QLineEdit(Text("0"), fra_);
  tbx2_->setObjectName(Text("Tbx2"));
  // The step box lies over the frame's right edge, above the frame.
  tbx3_ = new QLineEdit(Text("5"), this);
  tbx3_->setObjectName(Text("Tbx3"));

  sld_ = new QSlider(Qt::Horizontal, this);
  sld_->setObjectName(Text("Sld"));
  sld_->setRange(kMinCellSize, kMaxCellSize);
  sld_->setValue(kStartCellSize);
  sld_->setPageStep(4);
  sld_->setTickPosition(QSlider::TicksBelow);
  sld_->setTickInterval(2);
  // Dragging moves the thumb only; the value changes when it is released,
  // so that one move of the slider is one change of cell size.
  sld_->setTracking(false);
  connect(sld_, &QSlider::valueChanged, this, &ToolboxForm::CellSizeChanged);

  LayOut();

  // The size box takes digits only. The keys of the whole window reach the
  // shortcut table through the key preview of the window that owns it.
  tbx_->installEventFilter(this);
}

int ToolboxForm::TwipsToPixelsX(int twips) const { return TwipsToPixels(twips, logicalDpiX()); }
int ToolboxForm::TwipsToPixelsY(int twips) const { return TwipsToPixels(twips, logicalDpiY()); }

void ToolboxForm::Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                       TwipsToPixelsY(height));
}

void ToolboxForm::LayOut() {
  setFixedSize(TwipsToPixelsX(kClientWidth), TwipsToPixelsY(kClientHeight));
  for (const ControlPlace& place : kButtons) {
    Place(cmd_[place.index], place.left, place.top, place.width, place.height);
  }
  Place(chk_[1], 120, 1080, 1335, 195);
  Place(chk_[2], 120, 1320, 975, 195);
  Place(chk2_, 4200, 120, 735, 195);
  Place(chk3_, 4200, 360, 735, 195);
  Place(chk5_, 4920, 120, 735, 195);
  Place(chk6_, 4920, 360, 735, 195);
  Place(chk4_, 6000, 1320, 735, 195);
  Place(chk7_, 6720, 1320, 735, 195);
  Place(lbl_, 2760, 200, 345, 195);
  lbl_->adjustSize();  // the label sizes itself to its text
  Place(tbx_, 3240, 120, 495, 285);
  Place(fra_, 6000, 0, 1575, 1215);
  for (const ControlPlace& place : kOptions) {
    Place(opt_[place.index], place.left, place.top, place.width, place.height);
  }
  Place(tbx2_, 840, 840, 255, 285);
  Place(tbx3_, 7200, 840, 255, 285);
  FitGridBoxes();
  tbx3_->raise();
  Place(sld_, 0, 1560, 7695, 495);
}

namespace {

int TextBoxWidthFor(const QLineEdit& box, const QString& text) {
  // The box's frame and the margins a line edit keeps around its text.
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.rect = QRect(0, 0, 100, box.height());
  option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  const QMargins margins = box.textMargins();
  constexpr int kLineEditMargin = 2;  // on each side, inside the contents
  return box.fontMetrics().horizontalAdvance(text) + (100 - contents.width()) + margins.left() +
         margins.right() + 2 * kLineEditMargin;
}

}  // namespace

void ToolboxForm::FitGridBoxes() {
  // The start and step boxes take four digits. Beside "User:" there is no
  // room for two such boxes in the window's font, so they take the largest
  // smaller one that fits; the step box keeps to the window's right edge
  // and the start box to its left, one pixel apart.
  QRadioButton* user = opt_[3];
  QStyle* style = user->style();
  const int caption_right =
      fra_->x() + user->x() + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, user) +
      style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, user) +
      user->fontMetrics().horizontalAdvance(user->text());
  const QString widest = Text("8888");
  QFont digits = font();
  for (double points = font().pointSizeF(); points >= 6; points -= 0.5) {
    digits.setPointSizeF(points);
    for (QLineEdit* box : {tbx2_, tbx3_}) box->setFont(digits);
    const int needed = 1 + TextBoxWidthFor(*tbx2_, widest) + 1 + TextBoxWidthFor(*tbx3_, widest) + 1;
    if (caption_right + needed <= width()) break;
  }
  const int step_width = std::max(tbx3_->width(), TextBoxWidthFor(*tbx3_, widest));
  const int step_left = std::max(tbx3_->x(), width() - 1 - step_width);
  tbx3_->setGeometry(step_left, tbx3_->y(), step_width, tbx3_->height());
  const int start_width = std::max(tbx2_->width(), TextBoxWidthFor(*tbx2_, widest));
  // In the frame's coordinates.
  const int start_left = std::clamp(step_left - fra_->x() - 1 - start_width,
                                    caption_right - fra_->x() + 1, tbx2_->x());
  tbx2_->setGeometry(start_left, tbx2_->y(), start_width, tbx2_->height());
  // The "User:" option ends where the start box begins.
  user->resize(std::min(user->width(), tbx2_->x() - user->x()), user->height());
}

QPushButton* ToolboxForm::Cmd(int index) const {
  const auto found = cmd_.find(index);
  return found == cmd_.end() ? nullptr : found->second;
}

QCheckBox* ToolboxForm::Chk(int index) const {
  const auto found = chk_.find(index);
  return found == chk_.end() ? nullptr : found->second;
}

QRadioButton* ToolboxForm::Opt(int index) const {
  const auto found = opt_.find(index);
  return found == opt_.end() ? nullptr : found->second;
}

void ToolboxForm::Cmd_Click(int index) {
  // While a procedure runs, the status bar is that procedure's: it alone
  // sets it ready at its end, so a command given meanwhile leaves it alone.
  if (!workbench_.State().Busy()) workbench_.SetStatusWorking();
  GraphState& state = workbench_.State();
  Host& host = workbench_.ProcedureHost();
  // Whatever the command changed, once it has returned, is one step.
  const auto button = cmd_.find(index);
  UndoStep step(workbench_, button != cmd_.end()
                                ? button->second->text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString()
                                : std::string());
  switch (index) {
    case 1:  // Force Redraw: the ending redraws
      EndWithRedraw();
      return;
    case 2:
      if (Status status = ClearMatrix(state); !status) Report(status.message());
      EndWithRedraw();
      return;
    case 3:
      if (Finished(AutoComplete(state, host))) EndWithRedraw();
      return;
    case 4: {
      // Random Fill redraws after every row itself.
      const RunResult result = RandomFill(state, host);
      if (result.end == RunEnd::Stopped) return;
      // A refused answer ends the command like a finished run; a refusal
      // because another procedure runs leaves the status to that one.
      if (result.end == RunEnd::Refused) Report(result.refusal);
      EndReadyOnly();
      return;
    }
    case 5:
      if (Finished(DrawMap(state, host))) EndReadyOnly();
      return;
    case 6: {
      const VacancyCount result = CountVacancies(state, host);
      if (!Finished(result.run)) return;
      host.ShowMessage(std::to_string(result.count), "", MessageIcon::None, MessageButtons::Ok);
      EndReadyOnly();
      return;
    }
    case 7: {
      // A refused selection changes nothing and ends ready as well.
      const RunResult result = SmartFill(state, host);
      if (result.end == RunEnd::Refused) Report(result.refusal);
      if (result.end != RunEnd::Stopped) EndReadyOnly();
      return;
    }
    case 10: {
      const RunResult result = FillAndSpread(state, host);
      if (result.end == RunEnd::Finished) EndWithRedraw();
      if (result.end == RunEnd::Refused) {
        Report(result.refusal);
        EndReadyOnly();
      }
      return;
    }
    case 11: {
      const RunResult result = FillAll2(state, host);
      if (result.end == RunEnd::Refused) Report(result.refusal);
      if (result.end != RunEnd::Stopped) EndReadyOnly();
      return;
    }
    case 12:
      if (Finished(StrongCheck(state, host))) EndReadyOnly();
      return;
    case 13:
      if (Status status = SwapRowsAndColumns(state, host); !status) Report(status.message());
      EndWithRedraw();
      return;
    default:
      // 8, 9 and any other index have no command.
      EndReadyOnly();
      return;
  }
}

bool ToolboxForm::Finished(const RunResult& result) {
  switch (result.end) {
    case RunEnd::Finished:
      return true;
    case RunEnd::Refused:
      workbench_.ProcedureHost().ShowRefusal(result.refusal);
      return false;
    case RunEnd::Stopped:  // the program is closing: nothing more to show
      return false;
  }
  return false;
}

void ToolboxForm::Report(const std::string& message) {
  // A refusal that spares a running procedure must not hold it up either.
  ReportStatus(workbench_.State(), workbench_.ProcedureHost(), Status::Error(message));
}

void ToolboxForm::EndReadyOnly() {
  if (!workbench_.State().Busy()) workbench_.SetStatusReady();
}

void ToolboxForm::EndWithRedraw() {
  workbench_.RedrawMatrix();
  EndReadyOnly();
}

void ToolboxForm::SetSizeText(const QString& text) { tbx_->setText(text); }

void ToolboxForm::SizeChanged(const QString& text) {
  const std::optional<SizeChoice> choice = ChooseSize(LeadingNumber(text.toStdString()));
  if (!choice) return;  // out of range or no number: nothing changes
  GraphState& state = workbench_.State();
  UndoStep step(workbench_, "size " + std::to_string(choice->GraphSize));
  const Status status =
      InitMatrix(state, workbench_.ProcedureHost(), choice->GraphSize, choice->DoubleDegree);
  if (!status) {
    // Refused while a long procedure runs: the box shows the size in force.
    const QString shown = accepted_size_text_;
    Report(status.message());
    const QSignalBlocker blocker(tbx_);
    tbx_->setText(shown);
    return;
  }
  accepted_size_text_ = text;
  workbench_.RedrawMatrix();
}

int ToolboxForm::CellSizeValue() const { return sld_->value(); }

void ToolboxForm::RaiseCellSizeMinimum(int minimum) {
  sld_->setMinimum(std::clamp(minimum, kMinCellSize, kMaxCellSize));
}

void ToolboxForm::StepCellSize(int steps) {
  sld_->setValue(std::clamp(sld_->value() + steps, sld_->minimum(), sld_->maximum()));
}

void ToolboxForm::CellSizeChanged(int value) {
  GraphState& state = workbench_.State();
  state.CellSize = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
  // The scroll bars whose range changes now do not redraw on their own.
  const bool suppressed = state.SuppressScrollRedraw;
  state.SuppressScrollRedraw = true;
  workbench_.UpdateViewExtent();
  workbench_.RedrawMatrix();
  state.SuppressScrollRedraw = suppressed;
}

int ToolboxForm::SelectedGridPattern() const {
  for (const auto& [index, option] : opt_) {
    if (option->isChecked()) return index;
  }
  return 0;
}

void ToolboxForm::SelectGridPattern(int index) {
  QRadioButton* option = Opt(index);
  if (option == nullptr) return;
  if (option->isChecked()) {
    ApplyGridPattern(index);  // selecting it again applies it again
  } else {
    option->setChecked(true);  // the toggle applies it
  }
}

void ToolboxForm::StepGridPattern() {
  const int selected = SelectedGridPattern();
  SelectGridPattern(selected >= 3 || selected < 1 ? 1 : selected + 1);
}

void ToolboxForm::OptionToggled(int index, bool checked) {
  // A click applies the pattern itself once it is released.
  if (checked && !option_pressed_) ApplyGridPattern(index);
}

void ToolboxForm::ApplyGridPattern(int index) {
  SetGridPattern(workbench_.State(), index, LeadingNumber(tbx2_->text().toStdString()),
                 LeadingNumber(tbx3_->text().toStdString()));
  workbench_.RedrawMatrix();
}

void ToolboxForm::SetColumnCaption(int column) {
  setWindowTitle(Text("Toolbox (") + QString::number(column) + Text(")"));
}

bool ToolboxForm::eventFilter(QObject* watched, QEvent* event) {
  // The key preview of the workbench has seen the key already.
  if (event->type() == QEvent::KeyPress && watched == tbx_ &&
      !PassesDigitFilter(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ToolboxForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    tbx_->setSelection(0, static_cast<int>(tbx_->text().size()));
  }
  QWidget::changeEvent(event);
}

void ToolboxForm::closeEvent(QCloseEvent* event) {
  event->accept();  // hidden, not destroyed
  emit Closed();
}

}  // namespace kelvora
