#pragma once

// Large blocks (the cell matrix and its index at N = 3250) in large pages
// where the system offers them: the edge updates touch rows all over the
// block, and with small pages every such row costs a page-table walk.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kelvora {

// Asks the system to back [data, data + bytes) with large pages from the
// first touch on; nothing where it cannot. Best done before the memory is
// first written.
void AdviseLargePages(void* data, std::size_t bytes);

// Sizes of 2 MiB and more come aligned to 2 MiB and advised for large pages.
template <typename T>
struct LargePageAllocator {
  using value_type = T;
  static constexpr std::size_t kLarge = std::size_t{2} << 20;

  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLarge) {
      return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
    }
    const std::size_t rounded = (bytes + kLarge - 1) / kLarge * kLarge;
    void* data = ::operator new(rounded, std::align_val_t{kLarge});
    AdviseLargePages(data, rounded);
    return static_cast<T*>(data);
  }
  void deallocate(T* data, std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    ::operator delete(data, std::align_val_t{bytes < kLarge ? alignof(T) : kLarge});
  }
  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};

// A byte vector whose buffer is advised for large pages before it is first
// written, also when copied.
class LargeBytes {
 public:
  LargeBytes() = default;
  explicit LargeBytes(std::size_t count, std::uint8_t value = 0) {
    bytes_.reserve(count);
    AdviseLargePages(bytes_.data(), count);
    bytes_.assign(count, value);
  }
  LargeBytes(const LargeBytes& other) {
    bytes_.reserve(other.bytes_.size());
    AdviseLargePages(bytes_.data(), other.bytes_.size());
    bytes_.assign(other.bytes_.begin(), other.bytes_.end());
  }
  LargeBytes& operator=(const LargeBytes& other) {
    if (this != &other) {
      if (bytes_.size() == other.bytes_.size()) {
        std::copy(other.bytes_.begin(), other.bytes_.end(), bytes_.begin());
      } else {
        LargeBytes copy(other);
        bytes_.swap(copy.bytes_);
      }
    }
    return *this;
  }
  LargeBytes(LargeBytes&&) noexcept = default;
  LargeBytes& operator=(LargeBytes&&) noexcept = default;

  const std::vector<std::uint8_t>& vector() const { return bytes_; }
  std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  const std::uint8_t& operator[](std::size_t i) const { return bytes_[i]; }
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t>::iterator begin() { return bytes_.begin(); }
  std::vector<std::uint8_t>::iterator end() { return bytes_.end(); }
  void swap(LargeBytes& other) noexcept { bytes_.swap(other.bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kelvora
