#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <set>

#include "core/sequence_queue.h"

namespace kelvora {

// The list box of the Sequence Generator: a view over the queue of the
// graph state. A row sweep queues millions of cells, far more than a list
// of widget items could hold, so this box draws only the rows in sight,
// making their texts as it paints, and follows the queue's changes (which
// come by the million while a send runs) at most once per pass of the event
// loop. It keeps the list box's extended selection: a click selects one
// item, Shift+click a range from the last click, Ctrl+click toggles one.
class SequenceListBox : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit SequenceListBox(QWidget* parent = nullptr);
  ~SequenceListBox() override;

  // The queue shown; it must outlive the box or be replaced first.
  void SetQueue(SequenceQueue* queue);

  // What the box shows as of its last update (the queue may have moved on
  // since; Refresh catches up at once).
  std::size_t Count() const { return shown_count_; }
  // The index of the item in the top row (its distance from the queue's top).
  int TopIndex() const;
  int VisibleRowCount() const;
  int RowHeight() const;
  QString ItemText(std::size_t index) const;
  bool IsSelected(std::size_t index) const;
  std::size_t SelectedCount() const;
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void QueueChanged();
  void UpdateScrollRange();
  // The item under a point of the viewport, or -1.
  long long IndexAt(int y) const;
  // Items are selected by their place in the queue's storage, so that a
  // selection stays on its items while the items above it are sent.
  std::uint64_t Id(std::size_t index) const;
  void SelectOnly(std::uint64_t id);
  void SelectRange(std::uint64_t to);
  void ToggleOne(std::uint64_t id);
  void MoveCurrent(long long index, bool extend);

  SequenceQueue* queue_ = nullptr;
  bool update_pending_ = false;
  std::uint64_t shown_generation_ = 0;
  std::size_t shown_count_ = 0;
  // The selection: the range from the anchor to the current item, with
  // single items toggled on or off by Ctrl+click.
  bool has_range_ = false;
  std::uint64_t anchor_ = 0;
  std::uint64_t current_ = 0;
  std::set<std::uint64_t> toggled_;
};

}  // namespace kelvora
