#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvora {

// The loaded permutations: entry (p, i), both 1-based, is the column offset
// within its block of the edge in block row i of permutation p. Entries are
// stored as read, so a malformed file may hold 0 or values above the length.
class PermutationTable {
 public:
  PermutationTable() = default;
  PermutationTable(int count, int length)
      : count_(count),
        length_(length),
        entries_(static_cast<std::size_t>(count) * static_cast<std::size_t>(length), 0) {}

  int Count() const { return count_; }
  int Length() const { return length_; }

  std::uint8_t operator()(int p, int i) const { return entries_[Index(p, i)]; }
  void Set(int p, int i, std::uint8_t entry) { entries_[Index(p, i)] = entry; }
  // The `Length()` entries of permutation p, in block row order.
  const std::uint8_t* Entries(int p) const { return &entries_[Index(p, 1)]; }

  friend bool operator==(const PermutationTable&, const PermutationTable&) = default;

 private:
  std::size_t Index(int p, int i) const {
    return static_cast<std::size_t>(p - 1) * static_cast<std::size_t>(length_) +
           static_cast<std::size_t>(i - 1);
  }

  int count_ = 0;
  int length_ = 0;
  std::vector<std::uint8_t> entries_;
};

}  // namespace kelvora
