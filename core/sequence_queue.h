#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvora {

// One item of the Sequence Generator's queue: a cell (row, column) or the
// placeholder "Sequence empty" that the idle list shows.
struct SequenceItem {
  std::int16_t Row = 0;
  std::int16_t Col = 0;
  bool IsCell() const { return Row != kPlaceholderRow; }
  static constexpr std::int16_t kPlaceholderRow = INT16_MIN;
};

// The item of cell (row, col). The patterns stay within twice the largest
// size; a number beyond 16 bits would come only from a selection far outside
// every matrix, and is kept at the 16-bit limit, which lies outside every
// matrix too, so that the sender drops it all the same.
SequenceItem CellItem(int row, int col);

// The text of the idle list.
inline constexpr const char* kSequenceEmptyText = "Sequence empty";

// "R: 0012 - C: 0345": each number zero-padded to at least four digits.
std::string CellItemText(int row, int col);
std::string ItemText(const SequenceItem& item);

// The queue of the Sequence Generator, as its list box shows it: items in
// order, consumed from the top, and whether the list is enabled.
//
// A row sweep over a 3250-vertex matrix queues millions of cells, so the
// items are kept in four bytes each and their texts made only when shown.
// Removing the top item is constant time: the storage keeps what was sent
// until the queue is next emptied.
class SequenceQueue {
 public:
  SequenceQueue() = default;
  // A copy has the items, not the observer.
  SequenceQueue(const SequenceQueue& other) : items_(other.items_), head_(other.head_),
                                              enabled_(other.enabled_) {}
  SequenceQueue& operator=(const SequenceQueue& other);

  std::size_t size() const { return items_.size() - head_; }
  bool empty() const { return head_ == items_.size(); }
  // Item `index` counted from the top (0 is the next to be sent).
  const SequenceItem& operator[](std::size_t index) const { return items_[head_ + index]; }
  const SequenceItem& Front() const { return items_[head_]; }
  // The text of the top item; empty when the queue is empty (as the first
  // item of an empty list box reads).
  std::string FrontText() const;

  void Clear();
  void AppendCell(int row, int col);
  void AppendPlaceholder();
  // Reserves room for `count` more items.
  void Reserve(std::size_t count);
  // The items the storage has room for (what the queue's memory is).
  std::size_t Capacity() const { return items_.capacity(); }
  void RemoveFirst();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Told after every change of the items or the enabled state. Changes can
  // come by the million: the observer should only note that one happened.
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  // Counts every emptying of the queue, so that a view can tell a new list
  // from one that has only lost items at the top.
  std::uint64_t Generation() const { return generation_; }
  // How many items have left the top since the queue was last emptied.
  std::size_t RemovedCount() const { return head_; }

 private:
  void Changed() {
    if (observer_) observer_();
  }

  std::vector<SequenceItem> items_;
  std::size_t head_ = 0;
  bool enabled_ = true;
  std::uint64_t generation_ = 0;
  std::function<void()> observer_;
};

// One cell of a stamp, relative to its anchor: (1, 1) is the anchor itself.
struct StampCell {
  std::int16_t Row = 0;
  std::int16_t Col = 0;
  friend bool operator==(const StampCell&, const StampCell&) = default;
};

}  // namespace kelvora
