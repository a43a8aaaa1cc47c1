/*
 * Draws the rows of a queue that are in sight and keeps a selection over them. A queue change
 * reaches QueueChanged, which schedules one Refresh; Refresh takes over the count, drops the
 * selection if the generation differs, sets the scroll range and repaints. The scroll bar counts
 * in rows, so its value is the index of the top row. Mouse and key handlers turn a row index into
 * an id through Id, and the selection is stored as ids.
 */
#include "sequence/sequence_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace kelvora {

SequenceListBox::SequenceListBox(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::StyledPanel);
  viewport()->setBackgroundRole(QPalette::Base);
  // The viewport fills its own background, so paintEvent draws just the rows.
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
          [this] { viewport()->update(); });
}

SequenceListBox::~SequenceListBox() {
  // The observer captures this box, so the queue must drop it before the box is gone.
  if (queue_ != nullptr) queue_->SetObserver(nullptr);
}

void SequenceListBox::SetQueue(SequenceQueue* queue) {
  if (queue_ != nullptr) queue_->SetObserver(nullptr);
  queue_ = queue;
  if (queue_ != nullptr) queue_->SetObserver([this] { QueueChanged(); });
  Refresh();
}

void SequenceListBox::QueueChanged() {
  // Only note it: the update runs once the event loop next gets a turn.
  if (update_pending_) return;
  update_pending_ = true;
  // With the box as context object, the call is dropped if the box is destroyed first. A direct
  // Refresh in the meantime clears the flag, and this call then does nothing.
  QTimer::singleShot(0, this, [this] {
    if (update_pending_) Refresh();
  });
}

void SequenceListBox::Refresh() {
  update_pending_ = false;
  const std::size_t count = queue_ != nullptr ? queue_->size() : 0;
  const std::uint64_t generation = queue_ != nullptr ? queue_->Generation() : 0;
  if (generation != shown_generation_) {
    // A new list: the selection and the scroll position start afresh.
    shown_generation_ = generation;
    has_range_ = false;
    toggled_.clear();
    verticalScrollBar()->setValue(0);
  }
  // Stored before UpdateScrollRange, which computes the range from it.
  shown_count_ = count;
  setEnabled(queue_ != nullptr && queue_->Enabled());
  UpdateScrollRange();
  viewport()->update();
}

int SequenceListBox::RowHeight() const { return fontMetrics().height() + 2; }

int SequenceListBox::VisibleRowCount() const {
  return std::max(1, viewport()->height() / RowHeight());
}

int SequenceListBox::TopIndex() const { return verticalScrollBar()->value(); }

void SequenceListBox::UpdateScrollRange() {
  const long long rows = VisibleRowCount();
  // The largest value puts the last item in the bottom row: 100 items with 8 rows in sight give
  // 92. A list that fits gives 0.
  const long long maximum = std::max<long long>(0, static_cast<long long>(shown_count_) - rows);
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<long long>(maximum, INT32_MAX)));
  verticalScrollBar()->setPageStep(static_cast<int>(rows));
}

std::uint64_t SequenceListBox::Id(std::size_t index) const {
  // Each removal from the top lowers an item's index by one and raises RemovedCount by one, so the
  // sum stays put: with 100 removed, index 3 is id 103; after two more removals the same item is
  // index 1, again 103.
  return static_cast<std::uint64_t>(queue_ != nullptr ? queue_->RemovedCount() : 0) + index;
}

QString SequenceListBox::ItemText(std::size_t index) const {
  if (queue_ == nullptr || index >= queue_->size()) return {};
  return QString::fromStdString(kelvora::ItemText((*queue_)[index]));
}

bool SequenceListBox::IsSelected(std::size_t index) const {
  const std::uint64_t id = Id(index);
  const bool in_range =
      has_range_ && id >= std::min(anchor_, current_) && id <= std::max(anchor_, current_);
  // A toggled id inverts what the range says. With the range 10 to 14 and 12 and 20 toggled, 12 is
  // off and 20 is on.
  return in_range != (toggled_.count(id) != 0);
}

std::size_t SequenceListBox::SelectedCount() const {
  std::size_t count = 0;
  for (std::size_t index = 0; index < shown_count_; ++index) count += IsSelected(index) ? 1 : 0;
  return count;
}

void SequenceListBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  const int height = RowHeight();
  // The queue may have shrunk since the last Refresh, so the smaller count bounds the rows.
  const std::size_t count = queue_ != nullptr ? std::min(shown_count_, queue_->size()) : 0;
  const std::size_t first = static_cast<std::size_t>(TopIndex());
  const int width = viewport()->width();
  // Runs while a row's top edge is in sight, so a row cut off at the bottom is drawn too, although
  // VisibleRowCount leaves it out.
  for (int row = 0; row * height < viewport()->height(); ++row) {
    const std::size_t index = first + static_cast<std::size_t>(row);
    if (index >= count) break;
    const QRect line(0, row * height, width, height);
    const bool selected = IsSelected(index);
    if (selected) painter.fillRect(line, palette().brush(group, QPalette::Highlight));
    painter.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(line.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     ItemText(index));
    if (hasFocus() && has_range_ && Id(index) == current_) {
      painter.setPen(QPen(palette().color(group, QPalette::Text), 1, Qt::DotLine));
      painter.drawRect(line.adjusted(0, 0, -1, -1));
    }
  }
}

long long SequenceListBox::IndexAt(int y) const {
  // Division rounds toward zero, so a small negative y would otherwise hit the top row.
  if (y < 0) return -1;
  const long long index = TopIndex() + y / RowHeight();
  return index < static_cast<long long>(shown_count_) ? index : -1;
}

void SequenceListBox::SelectOnly(std::uint64_t id) {
  has_range_ = true;
  anchor_ = current_ = id;
  toggled_.clear();
}

// Moves just the current end. The anchor stays, so successive Shift+clicks all extend from the
// same item, and earlier toggles are dropped.
void SequenceListBox::SelectRange(std::uint64_t to) {
  if (!has_range_) {
    SelectOnly(to);
    return;
  }
  current_ = to;
  toggled_.clear();
}

void SequenceListBox::ToggleOne(std::uint64_t id) {
  if (!has_range_) {
    SelectOnly(id);
    return;
  }
  // Neither anchor nor current moves, so a later Shift+click still extends from the old anchor.
  if (!toggled_.erase(id)) toggled_.insert(id);
}

void SequenceListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const long long index = IndexAt(static_cast<int>(event->position().y()));
  if (index < 0) return;
  const std::uint64_t id = Id(static_cast<std::size_t>(index));
  if ((event->modifiers() & Qt::ControlModifier) != 0) {
    ToggleOne(id);
  } else if ((event->modifiers() & Qt::ShiftModifier) != 0) {
    SelectRange(id);
  } else {
    SelectOnly(id);
  }
  viewport()->update();
}

void SequenceListBox::MoveCurrent(long long index, bool extend) {
  if (shown_count_ == 0) return;
  index = std::clamp<long long>(index, 0, static_cast<long long>(shown_count_) - 1);
  const std::uint64_t id = Id(static_cast<std::size_t>(index));
  if (extend) {
    SelectRange(id);
  } else {
    SelectOnly(id);
  }
  // Scrolls only as far as needed: with 10 rows in sight and the top at 0, moving to index 25 sets
  // the top to 16, which shows 16 to 25.
  if (index < TopIndex()) verticalScrollBar()->setValue(static_cast<int>(index));
  if (index >= TopIndex() + VisibleRowCount()) {
    verticalScrollBar()->setValue(static_cast<int>(index - VisibleRowCount() + 1));
  }
  viewport()->update();
}

void SequenceListBox::keyPressEvent(QKeyEvent* event) {
  // If the current item has already been removed, its id is below Id(0) and the unsigned
  // subtraction would wrap. The value -1 stands for no current item, so Down then goes to index 0,
  // and Up is clamped there as well.
  const long long current =
      has_range_ && current_ >= Id(0) ? static_cast<long long>(current_ - Id(0)) : -1;
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const long long page = VisibleRowCount();
  switch (event->key()) {
    case Qt::Key_Up:
      MoveCurrent(current - 1, extend);
      break;
    case Qt::Key_Down:
      MoveCurrent(current + 1, extend);
      break;
    case Qt::Key_PageUp:
      MoveCurrent(current - page, extend);
      break;
    case Qt::Key_PageDown:
      MoveCurrent(current + page, extend);
      break;
    case Qt::Key_Home:
      MoveCurrent(0, extend);
      break;
    case Qt::Key_End:
      MoveCurrent(static_cast<long long>(shown_count_) - 1, extend);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void SequenceListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void SequenceListBox::changeEvent(QEvent* event) {
  // The row height follows the font, so the number of rows that fit changes with it.
  if (event->type() == QEvent::FontChange) UpdateScrollRange();
  QAbstractScrollArea::changeEvent(event);
}

}  // namespace kelvora
