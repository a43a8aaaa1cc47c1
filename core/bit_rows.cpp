/*
 * Turns rows of one-byte cell codes into bit sets and combines these sets many columns at a time.
 * Summarise splits a row into edge bits (code 1) and path bits (code 2), held side by side in each
 * BitBlock; the EdgeMeets tests look for a column that two such rows share, and the Or functions
 * merge one row into another. MarkEqual gives a plain run of words for a single code instead. The
 * block kernels know only a number of blocks, not the row length, so bits past the end of a row
 * must be zero, as Summarise leaves them.
 */
#include "core/bit_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each kernel is built twice on x86-64, for AVX2 and for the baseline, and
// the loader picks the one the CPU runs (GCC and Clang function
// multiversioning). Elsewhere the baseline alone is built.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(KELVORA_NO_MULTIVERSIONING)
#define KELVORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVORA_VECTOR_CLONES
#endif

namespace kelvora::bitrows {

// Four words as one vector register where the target has one that wide.
// No helper takes or returns one: a call across the two builds of a kernel
// would need a vector calling convention that only one of them has.
using Lanes = std::uint64_t __attribute__((vector_size(32)));

// Declares the variable and fills it by memcpy, which asks for no 32-byte alignment of the words.
// It expands to two statements, so it cannot be the lone body of an if or a loop.
#define KELVORA_LOAD(lanes, words)       \
  Lanes lanes;                           \
  std::memcpy(&lanes, words, sizeof lanes)
// Folds the four words into one, which is nonzero when at least one of the 256 columns is set.
#define KELVORA_ANY(lanes) ((((lanes)[0] | (lanes)[1]) | ((lanes)[2] | (lanes)[3])) != 0)

// True when some column is an edge in one row and a path in the other, whichever way round. Two
// edges or two paths in the same column do not count: if a has only edge bit 5, b must have path
// bit 5. With no blocks the answer is false.
KELVORA_VECTOR_CLONES
bool EdgeMeetsPath(const BitBlock* a, const BitBlock* b, std::size_t blocks) {
  std::size_t k = 0;
  // Two blocks between tests: the answer is known early on dense rows, and
  // a test per block would cost more than the words it saves.
  for (; k + 2 <= blocks; k += 2) {
    KELVORA_LOAD(ae0, a[k].edge);
    KELVORA_LOAD(ap0, a[k].path);
    KELVORA_LOAD(be0, b[k].edge);
    KELVORA_LOAD(bp0, b[k].path);
    KELVORA_LOAD(ae1, a[k + 1].edge);
    KELVORA_LOAD(ap1, a[k + 1].path);
    KELVORA_LOAD(be1, b[k + 1].edge);
    KELVORA_LOAD(bp1, b[k + 1].path);
    const Lanes hit = (ae0 & bp0) | (ap0 & be0) | (ae1 & bp1) | (ap1 & be1);
    if (KELVORA_ANY(hit)) return true;
  }
  // An odd number of blocks leaves one over: of 13 blocks the loop takes 0 to 11 and this takes
  // block 12.
  if (k < blocks) {
    KELVORA_LOAD(ae, a[k].edge);
    KELVORA_LOAD(ap, a[k].path);
    KELVORA_LOAD(be, b[k].edge);
    KELVORA_LOAD(bp, b[k].path);
    const Lanes hit = (ae & bp) | (ap & be);
    return KELVORA_ANY(hit);
  }
  return false;
}

// Like EdgeMeetsPath, but two edges in the same column count as well. A path in both rows is the
// one pairing that still does not.
KELVORA_VECTOR_CLONES
bool EdgeMeetsEdgeOrPath(const BitBlock* a, const BitBlock* b, std::size_t blocks) {
  for (std::size_t k = 0; k < blocks; ++k) {
    KELVORA_LOAD(ae, a[k].edge);
    KELVORA_LOAD(ap, a[k].path);
    KELVORA_LOAD(be, b[k].edge);
    KELVORA_LOAD(bp, b[k].path);
    const Lanes hit = (ae & (be | bp)) | (ap & be);
    if (KELVORA_ANY(hit)) return true;
  }
  return false;
}

// Adds the path bits of row to those of out and leaves the edge bits of out alone. Calling it for
// several rows in turn collects their union.
KELVORA_VECTOR_CLONES
void OrPaths(BitBlock* out, const BitBlock* row, std::size_t blocks) {
  for (std::size_t k = 0; k < blocks; ++k) {
    KELVORA_LOAD(mine, out[k].path);
    KELVORA_LOAD(theirs, row[k].path);
    const Lanes merged = mine | theirs;
    std::memcpy(out[k].path, &merged, sizeof merged);
  }
}

// The same for the edge bits; here the path bits of out stay as they were.
KELVORA_VECTOR_CLONES
void OrEdges(BitBlock* out, const BitBlock* row, std::size_t blocks) {
  for (std::size_t k = 0; k < blocks; ++k) {
    KELVORA_LOAD(mine, out[k].edge);
    KELVORA_LOAD(theirs, row[k].edge);
    const Lanes merged = mine | theirs;
    std::memcpy(out[k].edge, &merged, sizeof merged);
  }
}

#undef KELVORA_LOAD
#undef KELVORA_ANY

// Sets bit i % 64 of words[i / 64] when codes[i] equals value. The caller provides (n + 63) / 64
// words; each is overwritten, so they need no clearing first, and n = 0 writes nothing.
void MarkEqual(const std::uint8_t* codes, std::size_t n, std::uint8_t value,
               std::uint64_t* words) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
  // Takes full groups of 64 only, so no load reads past the row. For n = 3250 that is 50 groups,
  // or 3200 codes, and the loop below handles the last 50.
  for (; k + 64 <= n; k += 64) {
    std::uint64_t bits = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + k + 16 * part));
      // The mask has one bit per byte, the first byte lowest, so the four masks of 16 bits line up
      // in column order.
      bits |= static_cast<std::uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))))
              << (16 * part);
    }
    words[k / 64] = bits;
  }
#endif
  // Here k is a multiple of 64, and without SSE2 it is 0 and this loop does the whole row. In the
  // last word the bits from n on stay zero.
  for (; k < n; k += 64) {
    std::uint64_t bits = 0;
    for (std::size_t i = k; i < n && i < k + 64; ++i) {
      bits |= static_cast<std::uint64_t>(codes[i] == value) << (i - k);
    }
    words[k / 64] = bits;
  }
}

// Fills out with the edge and path bits of a row and counts the codes above 2, with the odd ones
// among them counted again separately. The cells 1, 2, 3, 4, 5 set edge bit 0 and path bit 1 and
// give above_two = 3 and odd_above_two = 2.
CodeCounts Summarise(const std::uint8_t* cells, std::size_t n, BitBlock* out) {
  CodeCounts counts;
  const std::size_t blocks = BlocksFor(n);
  // The clearing is needed because the scalar loop only adds bits, and because the last block may
  // reach past the row.
  std::memset(static_cast<void*>(out), 0, blocks * sizeof(BitBlock));
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(1);
  const __m128i two = _mm_set1_epi8(2);
  const __m128i three = _mm_set1_epi8(3);
  for (; k + 64 <= n; k += 64) {
    std::uint64_t edges = 0;
    std::uint64_t paths = 0;
    std::uint64_t above = 0;
    std::uint64_t odd = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + k + 16 * part));
      const unsigned shift = static_cast<unsigned>(16 * part);
      edges |= static_cast<std::uint64_t>(
                   static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, one))))
               << shift;
      paths |= static_cast<std::uint64_t>(
                   static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, two))))
               << shift;
      // v >= 3 exactly when max(v, 3) == v, unsigned.
      above |= static_cast<std::uint64_t>(static_cast<unsigned>(
                   _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, three), v))))
               << shift;
      odd |= static_cast<std::uint64_t>(static_cast<unsigned>(
                 _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, one), one))))
             << shift;
    }
    // As k is a multiple of 64, the group fills exactly one edge word and one path word, and plain
    // assignment is enough.
    BitBlock& block = out[ColumnBlock(k)];
    block.edge[ColumnWord(k)] = edges;
    block.path[ColumnWord(k)] = paths;
    counts.above_two += static_cast<std::uint32_t>(__builtin_popcountll(above));
    // The odd mask also holds the cells of code 1; the AND with above removes them.
    counts.odd_above_two += static_cast<std::uint32_t>(__builtin_popcountll(above & odd));
  }
#endif
  // Finishes the n % 64 cells left over, or does the whole row where there is no SSE2, by the same
  // rules.
  for (; k < n; ++k) {
    const std::uint8_t code = cells[k];
    BitBlock& block = out[ColumnBlock(k)];
    if (code == 1) block.edge[ColumnWord(k)] |= ColumnBit(k);
    if (code == 2) block.path[ColumnWord(k)] |= ColumnBit(k);
    if (code > 2) {
      ++counts.above_two;
      if ((code & 1) != 0) ++counts.odd_above_two;
    }
  }
  return counts;
}

}  // namespace kelvora::bitrows
