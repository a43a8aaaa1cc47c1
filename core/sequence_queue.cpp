/*
 * Keeps the queue as a vector plus the index of its top item, so that sending an item moves head_
 * and shifts nothing. Sent items stay in front of head_ until Clear, an assignment or the first
 * append to a used-up queue drops them. Those three also raise generation_, and changes end in
 * Changed() once the members are consistent.
 */
#include "core/sequence_queue.h"

#include <cstdlib>
#include <limits>

namespace kelvora {

namespace {

// A whole number under the picture "0000": at least four digits.
void AppendPadded(std::string& text, int value) {
  // The sign comes before the padding: -5 becomes "-0005".
  if (value < 0) text += '-';
  const std::string digits = std::to_string(std::abs(value));
  if (digits.size() < 4) text.append(4 - digits.size(), '0');
  text += digits;
}

}  // namespace

std::string CellItemText(int row, int col) {
  std::string text = "R: ";
  AppendPadded(text, row);
  text += " - C: ";
  AppendPadded(text, col);
  return text;
}

SequenceItem CellItem(int row, int col) {
  // The lowest 16-bit value is the placeholder's row, so the clamp stops one above it: row -40000
  // becomes -32767 and still counts as a cell.
  constexpr int kLow = std::numeric_limits<std::int16_t>::min() + 1;
  constexpr int kHigh = std::numeric_limits<std::int16_t>::max();
  auto fit = [](int value) {
    return static_cast<std::int16_t>(value < kLow ? kLow : value > kHigh ? kHigh : value);
  };
  return {fit(row), fit(col)};
}

std::string ItemText(const SequenceItem& item) {
  return item.IsCell() ? CellItemText(item.Row, item.Col) : std::string(kSequenceEmptyText);
}

// The target keeps its own observer and raises its own generation instead of copying the other's,
// so its view sees a new list.
SequenceQueue& SequenceQueue::operator=(const SequenceQueue& other) {
  if (this != &other) {
    items_ = other.items_;
    head_ = other.head_;
    enabled_ = other.enabled_;
    ++generation_;
    Changed();
  }
  return *this;
}

std::string SequenceQueue::FrontText() const { return empty() ? std::string() : ItemText(Front()); }

void SequenceQueue::Clear() {
  // A long list gives its memory back; a short one keeps it for the next.
  constexpr std::size_t kKeptCapacity = 1 << 16;
  // clear() would leave the capacity as it is; swapping with an empty vector releases it.
  if (items_.capacity() > kKeptCapacity) {
    std::vector<SequenceItem>().swap(items_);
  } else {
    items_.clear();
  }
  head_ = 0;
  ++generation_;
  Changed();
}

void SequenceQueue::AppendCell(int row, int col) {
  // Everything queued has been sent: drop it before the new item goes in, or the storage would go
  // on growing. A queue that has sent nothing skips this and keeps its generation.
  if (empty() && head_ != 0) {
    items_.clear();
    head_ = 0;
    ++generation_;
  }
  items_.push_back(CellItem(row, col));
  Changed();
}

void SequenceQueue::AppendPlaceholder() {
  if (empty() && head_ != 0) {
    items_.clear();
    head_ = 0;
    ++generation_;
  }
  items_.push_back({SequenceItem::kPlaceholderRow, 0});
  Changed();
}

void SequenceQueue::Reserve(std::size_t count) { items_.reserve(items_.size() + count); }

void SequenceQueue::RemoveFirst() {
  if (empty()) return;
  ++head_;
  Changed();
}

void SequenceQueue::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

}  // namespace kelvora
