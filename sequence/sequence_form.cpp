/*
 * Runs a tool window that generates a queue of sequence entries, sends it, and saves, loads or
 * applies stamps. The chosen pattern, the queue and the running procedure live in the workbench's
 * GraphState; the handlers read them there, call a procedure with the workbench's host, then
 * adjust the widgets by the outcome. A handler can be entered while a send is still running: it
 * then leaves idle_after_running_send_ set, and the outer handler settles that flag through
 * FinishDeferredIdle. SetSequenceFolder must supply a folder before files can be listed, saved or
 * loaded.
 */
#include "sequence/sequence_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "sequence/sequence_list_box.h"
#include "sequence/stamps.h"
#include "view/tool_window.h"
#include "view/view_geometry.h"
#include "view/workbench.h"

namespace kelvora {

namespace {

// The client area in twips.
constexpr int kClientWidth = 7695;
constexpr int kClientHeight = 3015;

// What a click on a sequence file does to the cell-size slider.
constexpr int kStampCellSizeMinimum = 5;

// Places are in twips relative to the control's parent: the group box for the options, the window
// itself for the buttons.
struct ControlPlace {
  int index;
  const char* caption;
  int left, top, width, height;
};

// The index is more than a key: a click stores it as the state's SequencePattern, so renumbering
// an option changes which pattern is generated.
constexpr ControlPlace kOptions[] = {
    {0, "Smart Pattern 0", 120, 270, 1695, 255},  {1, "Smart Pattern 1", 120, 570, 1695, 255},
    {2, "Smart Pattern 2", 120, 870, 1695, 255},  {3, "Smart Pattern 3", 120, 1170, 1695, 255},
    {10, "Row Sweep", 120, 1470, 1695, 255},      {11, "Column Sweep", 120, 1770, 1695, 255},
    {12, "Diagonal Sweep", 120, 2070, 1695, 255},
};

// The index selects the case in Cmd_Click, so the two must stay in step.
constexpr ControlPlace kButtons[] = {
    {1, "Generate sequence", 120, 2520, 1935, 375}, {2, "Send Sequence", 2175, 2520, 2175, 375},
    {3, "Save Sequence", 4470, 2520, 2175, 375},    {4, "Put", 6765, 120, 810, 375},
    {5, "Fill", 6765, 600, 810, 375},
};

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

SequenceForm::SequenceForm(Workbench& workbench, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      workbench_(workbench) {
  setObjectName(Text("SequenceForm"));
  setWindowTitle(Text("Sequence Generator"));
  // The places were made for the small dialog font the Toolbox uses.
  QFont small(Text("Arial"));
  small.setStyleHint(QFont::SansSerif);
  small.setPointSizeF(8);
  setFont(small);

  fra_ = new QGroupBox(Text("Sequence pattern"), this);
  fra_->setObjectName(Text("Fra"));
  // Sharing fra_ as parent is what makes the radio buttons exclude one another.
  for (const ControlPlace& place : kOptions) {
    auto* option = new QRadioButton(Text(place.caption), fra_);
    option->setObjectName(Text("Opt(%1)").arg(place.index));
    opt_[place.index] = option;
    const int index = place.index;
    connect(option, &QRadioButton::clicked, this, [this, index] {
      workbench_.State().SequencePattern = static_cast<std::int16_t>(index);
    });
  }
  // setChecked does not emit clicked, so this marks the option without writing SequencePattern.
  opt_[0]->setChecked(true);

  for (const ControlPlace& place : kButtons) {
    auto* button = new QPushButton(Text(place.caption), this);
    button->setObjectName(Text("Cmd(%1)").arg(place.index));
    cmd_[place.index] = button;
    const int index = place.index;
    connect(button, &QPushButton::clicked, this, [this, index] { Cmd_Click(index); });
  }
  // There is nothing to send until GenerateClicked finds a filled queue.
  cmd_[2]->setEnabled(false);

  lst_ = new SequenceListBox(this);
  lst_->setObjectName(Text("Lst"));
  flb_ = new QListWidget(this);
  flb_->setObjectName(Text("Flb"));
  flb_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(flb_, &QListWidget::itemClicked, this, &SequenceForm::FileClicked);

  tbx1_ = new QLineEdit(Text("1"), this);
  tbx1_->setObjectName(Text("Tbx1"));
  tbx3_ = new QLineEdit(Text("0"), this);
  tbx3_->setObjectName(Text("Tbx3"));
  tbx2_ = new QLineEdit(Text("50"), this);
  tbx2_->setObjectName(Text("Tbx2"));

  // A twip is 1/1440 inch, so at 96 dpi the client area is 7695 * 96 / 1440 = 513 by 201 pixels.
  setFixedSize(TwipsToPixelsX(kClientWidth), TwipsToPixelsY(kClientHeight));
  Place(fra_, 120, 60, 1935, 2340);
  for (const ControlPlace& place : kOptions) {
    Place(opt_[place.index], place.left, place.top, place.width, place.height);
  }
  for (const ControlPlace& place : kButtons) {
    Place(cmd_[place.index], place.left, place.top, place.width, place.height);
  }
  Place(lst_, 2175, 120, 2175, 2280);
  Place(flb_, 4470, 120, 2175, 2280);
  Place(tbx1_, 6765, 1080, 810, 285);
  Place(tbx3_, 6765, 1440, 810, 285);
  Place(tbx2_, 6765, 1800, 810, 285);

  // The window's load: the idle list.
  GraphState& state = workbench_.State();
  // Cleared first because ShowIdle only appends: entries left in the shared queue would otherwise
  // stand before the placeholder.
  state.Queue.Clear();
  lst_->SetQueue(&state.Queue);
  ShowIdle();
  // The keys of the window reach the shared shortcut table through the key
  // preview of the window that owns it.
}

int SequenceForm::TwipsToPixelsX(int twips) const { return TwipsToPixels(twips, logicalDpiX()); }
int SequenceForm::TwipsToPixelsY(int twips) const { return TwipsToPixels(twips, logicalDpiY()); }

void SequenceForm::Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                       TwipsToPixelsY(height));
}

// Looks the index up with find, since operator[] would add a null entry for an unknown one; index
// 4, for example, gives nullptr.
QRadioButton* SequenceForm::Opt(int index) const {
  const auto found = opt_.find(index);
  return found == opt_.end() ? nullptr : found->second;
}

QPushButton* SequenceForm::Cmd(int index) const {
  const auto found = cmd_.find(index);
  return found == cmd_.end() ? nullptr : found->second;
}

// An empty folder empties the list, and SaveClicked and FileClicked then do no file work.
void SequenceForm::SetSequenceFolder(const QString& folder) {
  folder_ = folder;
  RefreshFileList();
}

// Rebuilds the list only when the folder's names differ from those shown, and keeps the selection
// by name. If the selected file has gone, nothing is selected afterwards.
void SequenceForm::RefreshFileList() {
  QStringList names;
  if (!folder_.isEmpty()) {
    names = QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  }
  QStringList shown;
  for (int row = 0; row < flb_->count(); ++row) shown << flb_->item(row)->text();
  // The same files keep their items, so that a click is not lost.
  if (names == shown) return;
  // The name is copied before clear(), which deletes the items.
  const QString current = flb_->currentItem() != nullptr ? flb_->currentItem()->text() : QString();
  flb_->clear();
  flb_->addItems(names);
  const QList<QListWidgetItem*> again = flb_->findItems(current, Qt::MatchExactly);
  // Setting the current item does not emit itemClicked, so reselecting a file does not load its
  // stamp again.
  if (!current.isEmpty() && !again.isEmpty()) flb_->setCurrentItem(again.constFirst());
}

void SequenceForm::Cmd_Click(int index) {
  switch (index) {
    case 1:
      GenerateClicked();
      return;
    case 2:
      SendClicked();
      return;
    case 3:
      SaveClicked();
      return;
    case 4:
      PutClicked();
      return;
    case 5:
      FillClicked();
      return;
    default:
      return;
  }
}

void SequenceForm::ShowIdle() {
  SequenceQueue& queue = workbench_.State().Queue;
  queue.AppendPlaceholder();
  queue.SetEnabled(false);
}

bool SequenceForm::Handled(const SequenceRun& run) {
  if (run.end == SequenceEnd::Refused) Report(run.message);
  return run.end == SequenceEnd::Done;
}

// Settles an idle list that was asked for during a running send. The flag is dropped in either
// case; idle_already tells that the caller needs no further ShowIdle, which would append a second
// placeholder.
void SequenceForm::FinishDeferredIdle(bool idle_already) {
  if (!idle_after_running_send_) return;
  idle_after_running_send_ = false;
  if (!idle_already) ShowIdle();
}

void SequenceForm::GenerateClicked() {
  GraphState& state = workbench_.State();
  // Pattern 3 sends while it generates: the edges are one step.
  UndoStep step(workbench_, "Generate sequence");
  // Read before the run, because the procedure may change what Busy answers. With pattern 3 chosen
  // and nothing running, this call is the outermost send and has to settle the deferred idle list
  // itself.
  const bool sends = state.SequencePattern == kSmartPattern3 && !state.Busy();
  if (sends) idle_after_running_send_ = false;
  state.Queue.SetEnabled(true);
  const SequenceRun run = GenerateSequence(state, workbench_.ProcedureHost(), state.SequencePattern);
  // A stopped run returns before any widget or queue is touched again.
  if (run.end == SequenceEnd::Stopped) return;
  if (run.end == SequenceEnd::Refused) Report(run.message);
  if (sends) FinishDeferredIdle(false);
  // Judged by the queue's front after the run, not by run.end, so a refused run that left entries
  // queued still lets them be sent.
  cmd_[2]->setEnabled(state.Queue.FrontText() != kSequenceEmptyText);
}

// Sends the queued list and then shows the idle one. If a send is already running, no second one
// is started: the request is only noted in idle_after_running_send_.
void SequenceForm::SendClicked() {
  GraphState& state = workbench_.State();
  UndoStep step(workbench_, "Send Sequence");
  cmd_[2]->setEnabled(false);
  if (state.RunningProcedure == kSendProcedure) {
    // The running send sends the list; the idle list follows its end.
    idle_after_running_send_ = true;
    return;
  }
  // Drops a request left from an earlier run, so that only clicks made during this send count.
  idle_after_running_send_ = false;
  const SequenceRun run = SendSequence(state, workbench_.ProcedureHost());
  if (run.end == SequenceEnd::Refused) {
    Report(run.message);
    cmd_[2]->setEnabled(true);  // the list is still queued
    return;
  }
  if (run.end == SequenceEnd::Stopped) return;
  ShowIdle();
  // ShowIdle has just run, so true merely clears a flag that a click during the send may have set;
  // the placeholder is appended once.
  FinishDeferredIdle(true);
}

void SequenceForm::GenerateAndSend() {
  GraphState& state = workbench_.State();
  UndoStep step(workbench_, "Generate and send");
  // Taken before the call, while RunningProcedure still names the outer procedure. A nested call
  // must not clear the flag, since the running send's handler still needs it.
  const bool outermost = state.RunningProcedure != kSendProcedure;
  if (outermost) idle_after_running_send_ = false;
  const SequenceRun run = GenerateAndSendSequence(state, workbench_.ProcedureHost());
  switch (run.end) {
    case SequenceEnd::Done:
      FinishDeferredIdle(true);
      return;
    case SequenceEnd::LeftToRunningSend:
      idle_after_running_send_ = true;
      return;
    case SequenceEnd::Refused:
      Report(run.message);
      return;
    case SequenceEnd::Stopped:
      return;
  }
}

void SequenceForm::SaveClicked() {
  if (folder_.isEmpty()) {
    Report("There is no folder for the sequence files.");
    return;
  }
  // The folder may have gone since the window showed it.
  QDir().mkpath(folder_);
  // The file name is fixed, so each save in the same folder goes to the same path.
  const QString path = QDir(folder_).filePath(Text(kStampFileName));
  if (Status status = SaveStamp(workbench_.State(), path.toStdString()); !status) {
    Report(status.message());
  }
  // Refreshed at once because the window stays active, so changeEvent would not bring in a new
  // file.
  RefreshFileList();
}

void SequenceForm::PutClicked() {
  UndoStep step(workbench_, "Put");
  (void)PutStamp(workbench_.State(), workbench_.ProcedureHost());
  workbench_.RedrawMatrix();
}

void SequenceForm::FillClicked() {
  FillSettings settings;
  // The boxes are passed as 1, 2, 3, although on the window they stand in the order 1, 3, 2 from
  // top to bottom. Parsing comes before the UndoStep, so rejected input opens no step and edits
  // nothing.
  if (Status status = ParseFillSettings(tbx1_->text().toStdString(), tbx2_->text().toStdString(),
                                        tbx3_->text().toStdString(), settings);
      !status) {
    Report(status.message());
    return;
  }
  UndoStep step(workbench_, "Fill");
  (void)FillStamps(workbench_.State(), workbench_.ProcedureHost(), settings);
  workbench_.RedrawMatrix();
}

void SequenceForm::FileClicked(QListWidgetItem* item) {
  if (item == nullptr || folder_.isEmpty()) return;
  const QString path = QDir(folder_).filePath(item->text());
  if (Status status = LoadStamp(workbench_.State(), path.toStdString()); !status) {
    Report(status.message());
  }
  // The callback may be unset, and calling an empty one would throw.
  if (raise_cell_size_minimum_) raise_cell_size_minimum_(kStampCellSizeMinimum);
}

void SequenceForm::Report(const std::string& message) {
  // While a procedure runs, the box must not hold it up.
  ReportStatus(workbench_.State(), workbench_.ProcedureHost(), Status::Error(message));
}

void SequenceForm::changeEvent(QEvent* event) {
  // ActivationChange comes both on gaining and on losing activation; isActiveWindow keeps only the
  // gain. Files added or removed while another window was active thus appear on return.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) RefreshFileList();
  QWidget::changeEvent(event);
}

void SequenceForm::closeEvent(QCloseEvent* event) {
  // The window lives as long as the program: closing only hides it, with
  // its list and its settings.
  if (HideInsteadOfClosing(*this, event)) {
    emit ClosedByUser();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace kelvora
