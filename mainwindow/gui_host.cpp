#include "mainwindow/gui_host.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

namespace kelvora {

namespace {

// Events are handled at most this often while a procedure yields.
constexpr qint64 kYieldIntervalMs = 4;
// After this many readings of the same millisecond, so many yields go by
// without a reading.
constexpr int kSameReadsBeforeSkipping = 64;
constexpr int kYieldsSkipped = 63;

const char* const kProgramTitle = "Kelvora";

}  // namespace

int CaptionRoom(const QString& caption) {
  // Window managers draw the caption in a bold title font beside an icon
  // and three buttons.
  QFont title = QApplication::font();
  title.setBold(true);
  constexpr int kTitleBarButtons = 120;
  return QFontMetrics(title).horizontalAdvance(caption) + kTitleBarButtons;
}

void FitCaption(QMessageBox& box) {
  // A box is as wide as its text; a short text ("1225") would cut its
  // caption off. A spacer row across the box's grid widens it.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(CaptionRoom(box.windowTitle()), 0, QSizePolicy::Minimum,
                                QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

QString MessageBoxText(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

QString MessageBoxCaption(const std::string& caption) {
  return QString::fromStdString(caption.empty() ? std::string(kProgramTitle) : caption);
}

GuiHost::GuiHost(GraphState& state) : state_(state) {
  steady_.start();
  clock_ = [this] { return steady_.elapsed(); };
}

void GuiHost::SetPropertyLabelSink(PropertyLabelSink sink) {
  property_label_sink_ = std::move(sink);
  if (!property_label_sink_) return;
  for (const auto& [index, text] : property_labels_) property_label_sink_(index, text);
}

bool GuiHost::Yield() {
  if (closing_) return false;
  // A fill that yields after every cell calls this millions of times a
  // second, and reading the clock would cost more than the fill: once the
  // clock has shown the same millisecond many times running, the next calls
  // skip it, which delays events by far less than the interval.
  if (unread_yields_ > 0) {
    --unread_yields_;
    return true;
  }
  const qint64 now = clock_();
  same_reads_ = now == last_read_ ? same_reads_ + 1 : 0;
  last_read_ = now;
  if (same_reads_ >= kSameReadsBeforeSkipping) unread_yields_ = kYieldsSkipped;
  if (last_events_ && now - *last_events_ < kYieldIntervalMs) return true;
  ShowToolboxCaption();
  QCoreApplication::processEvents();
  last_events_ = clock_();
  return !closing_;
}

void GuiHost::SetProgressMaximum(int maximum) {
  // A maximum of 0 would turn the bar into a busy indicator.
  if (progress_bar_ != nullptr) progress_bar_->setRange(0, std::max(maximum, 1));
}

void GuiHost::SetProgressValue(int value) {
  if (progress_bar_ != nullptr) progress_bar_->setValue(value);
}

MessageAnswer GuiHost::ShowMessage(const std::string& text, const std::string& caption,
                                   MessageIcon icon, MessageButtons buttons) {
  // No box may hold up the end of the program.
  if (closing_) return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
  const QString box_text = MessageBoxText(text);
  const QString box_caption = MessageBoxCaption(caption);
  if (message_answerer_) return message_answerer_(box_text, box_caption, icon, buttons);
  QMessageBox box(
      icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon, box_caption,
      box_text,
      buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
      dialog_parent_);
  FitCaption(box);
  const int answer = box.exec();
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void GuiHost::ShowRefusal(const std::string& text) {
  if (closing_) return;
  const QString box_text = MessageBoxText(text);
  const QString box_caption = MessageBoxCaption("");
  if (message_answerer_) {
    (void)message_answerer_(box_text, box_caption, MessageIcon::None, MessageButtons::Ok);
    return;
  }
  auto* box = qobject_cast<QMessageBox*>(refusal_box_.data());
  if (box == nullptr) {
    box = new QMessageBox(QMessageBox::NoIcon, box_caption, box_text, QMessageBox::Ok,
                          dialog_parent_);
    box->setObjectName(QStringLiteral("RefusalBox"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    FitCaption(*box);
    refusal_box_ = box;
  } else {
    box->setText(box_text);
  }
  box->show();
  box->raise();
  box->activateWindow();
}

std::optional<std::string> GuiHost::InputBox(const std::string& prompt, const std::string& title) {
  if (closing_) return std::nullopt;
  const QString box_prompt = MessageBoxText(prompt);
  const QString box_title = MessageBoxCaption(title);
  if (input_answerer_) return input_answerer_(box_prompt, box_title);
  bool accepted = false;
  const QString text = QInputDialog::getText(dialog_parent_, box_title, box_prompt,
                                             QLineEdit::Normal, QString(), &accepted);
  if (!accepted) return std::nullopt;
  return text.toStdString();
}

void GuiHost::DrawMarker(int view_row, int view_col, MarkerShape shape, Rgb colour) {
  if (surfaces_.Pbx != nullptr)
    kelvora::DrawMarker(state_, *surfaces_.Pbx, view_row, view_col, shape, colour);
}

void GuiHost::SetCopyDrawing(bool on) {
  if (surfaces_.Pbx == nullptr) return;
  surfaces_.Pbx->SetDrawMode(on ? DrawMode::CopyPen : DrawMode::MaskPen);
}

void GuiHost::ClearPicture() {
  if (surfaces_.Pbx != nullptr) surfaces_.Pbx->Clear();
}

void GuiHost::SetPixel(int x, int y, Rgb colour) {
  if (surfaces_.Pbx != nullptr) surfaces_.Pbx->SetPixel(x, y, colour);
}

void GuiHost::SetPropertyLabel(int index, const std::string& text) {
  property_labels_[index] = text;
  if (property_label_sink_) property_label_sink_(index, text);
}

void GuiHost::UpdateViewExtent() {
  if (view_extent_updater_) view_extent_updater_();
}

void GuiHost::RedrawMatrix() {
  ShowToolboxCaption();
  if (redrawer_) redrawer_();
}

void GuiHost::DrawSelection() {
  ShowToolboxCaption();
  if (selection_painter_) selection_painter_();
}

void GuiHost::SetToolboxCaption(const std::string& text) { pending_caption_ = text; }

void GuiHost::ShowToolboxCaption() {
  if (!pending_caption_) return;
  const std::string text = std::move(*pending_caption_);
  pending_caption_.reset();
  if (toolbox_caption_sink_) toolbox_caption_sink_(text);
}

void GuiHost::SetPermutationGridText(int row, int col, const std::string& text) {
  if (grid_text_sink_) grid_text_sink_(row, col, text);
}

}  // namespace kelvora
