#pragma once

// Bit rows: a row of the cell matrix summarised as two bit sets, its edge
// cells (code 1) and its path cells (code 2), 256 columns to a block. The
// kernels over them use the CPU's vector instructions where it has them
// and plain words elsewhere, chosen when the program starts.

#include <cstddef>
#include <cstdint>

namespace kelvora {

// Columns 256 b + 1 .. 256 b + 256 of one row: bit k of word j is the
// column 256 b + 64 j + k + 1. Edge and path words of the same columns share
// a cache line.
struct alignas(64) BitBlock {
  std::uint64_t edge[4];
  std::uint64_t path[4];
};

inline constexpr std::size_t kColumnsPerBlock = 256;

inline std::size_t BlocksFor(std::size_t columns) {
  return (columns + kColumnsPerBlock - 1) / kColumnsPerBlock;
}

inline std::uint64_t ColumnBit(std::size_t column_index) {
  return std::uint64_t{1} << (column_index % 64);
}
inline std::size_t ColumnWord(std::size_t column_index) { return (column_index / 64) % 4; }
inline std::size_t ColumnBlock(std::size_t column_index) {
  return column_index / kColumnsPerBlock;
}

namespace bitrows {

// Some column where an edge of one row meets a path of the other.
bool EdgeMeetsPath(const BitBlock* a, const BitBlock* b, std::size_t blocks);

// Some column where an edge of `a` meets an edge or a path of `b`, or a
// path of `a` meets an edge of `b`.
bool EdgeMeetsEdgeOrPath(const BitBlock* a, const BitBlock* b, std::size_t blocks);

// out |= the path bits of `row` (edge bits untouched).
void OrPaths(BitBlock* out, const BitBlock* row, std::size_t blocks);
// out |= the edge bits of `row` (path bits untouched).
void OrEdges(BitBlock* out, const BitBlock* row, std::size_t blocks);

// words[t] gets bit k set where codes[64 t + k] == value, for the n codes
// (words past n / 64 untouched beyond the last partial one).
void MarkEqual(const std::uint8_t* codes, std::size_t n, std::uint8_t value,
               std::uint64_t* words);

// How many cells of a row hold a code above 2, and how many of those are odd.
struct CodeCounts {
  std::uint32_t above_two = 0;
  std::uint32_t odd_above_two = 0;
};

// Writes the bit row of the `n` codes at `cells` (all `BlocksFor(n)` blocks,
// the columns past n clear) and counts its codes above 2.
CodeCounts Summarise(const std::uint8_t* cells, std::size_t n, BitBlock* out);

}  // namespace bitrows
}  // namespace kelvora
