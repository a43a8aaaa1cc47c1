#include "core/cell_matrix.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace kelvora {

const char* Describe(EditResult result) {
  switch (result) {
    case EditResult::Done:
      return "Done.";
    case EditResult::VertexOutOfRange:
      return "The vertex number lies outside 1..N; the matrix is unchanged.";
    case EditResult::CodeOutOfRange:
      return "A cell code would leave the range 0..255; the matrix is unchanged.";
  }
  return "";
}

CellMatrix::CellMatrix(int size)
    : size_(size),
      cells_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0),
      scratch_(2 * static_cast<std::size_t>(size), 0),
      changed_(static_cast<std::size_t>(size), 0),
      blocks_(BlocksFor(static_cast<std::size_t>(size))),
      bits_(static_cast<std::size_t>(size) * blocks_),
      facts_(static_cast<std::size_t>(size)),
      diagonal_(static_cast<std::size_t>(size), 0),
      written_(static_cast<std::size_t>(size), 1) {
  NewRevision();
}

namespace {

std::atomic<std::uint64_t> last_revision{0};

}  // namespace

void CellMatrix::NewRevision() {
  revision_ = last_revision.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CellMatrix::Write(std::size_t r, std::size_t c, std::uint8_t code) {
  const std::size_t n = static_cast<std::size_t>(size_);
  std::uint8_t& cell = cells_[r * n + c];
  const std::uint8_t old = cell;
  if (old == code) return;
  cell = code;
  written_[r] = 1;
  if (r == c) {
    diagonal_[r] = code;
    return;
  }
  BitBlock& block = bits_[r * blocks_ + ColumnBlock(c)];
  const std::size_t word = ColumnWord(c);
  const std::uint64_t bit = ColumnBit(c);
  block.edge[word] = (block.edge[word] & ~bit) | (code == 1 ? bit : 0);
  block.path[word] = (block.path[word] & ~bit) | (code == 2 ? bit : 0);
  const int above = static_cast<int>(code > 2) - static_cast<int>(old > 2);
  if (above != 0) {
    RowFacts& facts = facts_[r];
    facts.above_two = static_cast<std::uint16_t>(facts.above_two + above);
    const int odd =
        static_cast<int>(code > 2 && (code & 1) != 0) - static_cast<int>(old > 2 && (old & 1) != 0);
    facts.odd_above_two = static_cast<std::uint16_t>(facts.odd_above_two + odd);
    cells_above_two_ += above;
    odd_cells_above_two_ += odd;
  } else if (code > 2 && ((code ^ old) & 1) != 0) {
    // Both above 2, one of them odd.
    RowFacts& facts = facts_[r];
    const int odd = (code & 1) != 0 ? 1 : -1;
    facts.odd_above_two = static_cast<std::uint16_t>(facts.odd_above_two + odd);
    odd_cells_above_two_ += odd;
  }
}

[[gnu::always_inline]] inline void CellMatrix::WriteKnown(std::size_t r, std::size_t c, std::uint8_t old, std::uint8_t code) {
  if (old == code) return;
  cells_[r * static_cast<std::size_t>(size_) + c] = code;
  written_[r] = 1;
  // No branch on what memory holds: the writes of one edit all go out at
  // once instead of waiting for each other's cache misses.
  BitBlock& block = bits_[r * blocks_ + ColumnBlock(c)];
  const std::size_t word = ColumnWord(c);
  const std::uint64_t bit = ColumnBit(c);
  block.edge[word] ^= (old == 1) != (code == 1) ? bit : 0;
  block.path[word] ^= (old == 2) != (code == 2) ? bit : 0;
  if (old > 2 || code > 2) {
    RowFacts& facts = facts_[r];
    const int above = static_cast<int>(code > 2) - static_cast<int>(old > 2);
    const int odd =
        static_cast<int>(code > 2 && (code & 1) != 0) - static_cast<int>(old > 2 && (old & 1) != 0);
    facts.above_two = static_cast<std::uint16_t>(facts.above_two + above);
    facts.odd_above_two = static_cast<std::uint16_t>(facts.odd_above_two + odd);
    cells_above_two_ += above;
    odd_cells_above_two_ += odd;
  }
}

void CellMatrix::SummariseRow(std::size_t r) {
  const std::size_t n = static_cast<std::size_t>(size_);
  written_[r] = 1;  // its bytes were written as a whole
  BitBlock* bits = MutableBitRow(r);
  bitrows::CodeCounts counts = bitrows::Summarise(&cells_[r * n], n, bits);
  const std::uint8_t diagonal = cells_[r * n + r];
  BitBlock& own = bits[ColumnBlock(r)];
  own.edge[ColumnWord(r)] &= ~ColumnBit(r);
  own.path[ColumnWord(r)] &= ~ColumnBit(r);
  if (diagonal > 2) {
    --counts.above_two;
    if ((diagonal & 1) != 0) --counts.odd_above_two;
  }
  RowFacts& facts = facts_[r];
  cells_above_two_ += static_cast<std::int64_t>(counts.above_two) - facts.above_two;
  odd_cells_above_two_ += static_cast<std::int64_t>(counts.odd_above_two) - facts.odd_above_two;
  facts.above_two = static_cast<std::uint16_t>(counts.above_two);
  facts.odd_above_two = static_cast<std::uint16_t>(counts.odd_above_two);
  diagonal_[r] = diagonal;
}

void CellMatrix::RebuildIndex() {
  std::fill(facts_.begin(), facts_.end(), RowFacts{});
  cells_above_two_ = 0;
  odd_cells_above_two_ = 0;
  for (std::size_t r = 0; r < static_cast<std::size_t>(size_); ++r) SummariseRow(r);
  unsymmetric_pairs_ = CountUnsymmetricPairs();
}

void CellMatrix::Set(int row, int col, std::uint8_t code) {
  const std::size_t r = static_cast<std::size_t>(row - 1);
  const std::size_t c = static_cast<std::size_t>(col - 1);
  const std::uint8_t old = cells_[Index(row, col)];
  if (old == code) return;
  if (r != c) {
    const std::uint8_t mirror = cells_[Index(col, row)];
    unsymmetric_pairs_ += static_cast<int>(code != mirror) - static_cast<int>(old != mirror);
  }
  Write(r, c, code);
  Touched();
  NewRevision();
}

void CellMatrix::Clear() {
  std::fill(cells_.begin(), cells_.end(), std::uint8_t{0});
  std::fill(bits_.begin(), bits_.end(), BitBlock{});
  std::fill(facts_.begin(), facts_.end(), RowFacts{});
  std::fill(diagonal_.begin(), diagonal_.end(), std::uint8_t{0});
  std::fill(written_.begin(), written_.end(), std::uint8_t{1});
  cells_above_two_ = 0;
  odd_cells_above_two_ = 0;
  unsymmetric_pairs_ = 0;
  exactness_ = Exactness::Exact;
  pending_swap_p_ = pending_swap_q_ = 0;
  NewRevision();
}

namespace {

// Steps 1 and 2 of an edge update for the columns [begin, end) of rows a and
// b, written to new_a/new_b. Returns true when a code would leave 0..255.
// Kept free of branches so that the compiler vectorises it.
bool UpdateRowPair(const std::uint8_t* __restrict row_a, const std::uint8_t* __restrict row_b,
                   std::uint8_t* __restrict new_a, std::uint8_t* __restrict new_b,
                   std::size_t begin, std::size_t end, bool remove) {
  std::uint8_t bad = 0;
  if (remove) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint8_t x = row_a[i];
      const std::uint8_t y = row_b[i];
      const std::uint8_t step_b = static_cast<std::uint8_t>((x == 1) << 1);
      const std::uint8_t ny = static_cast<std::uint8_t>(y - step_b);
      bad |= static_cast<std::uint8_t>(y < step_b);
      const std::uint8_t step_a = static_cast<std::uint8_t>((ny == 1) << 1);
      new_b[i] = ny;
      new_a[i] = static_cast<std::uint8_t>(x - step_a);
      bad |= static_cast<std::uint8_t>(x < step_a);
    }
  } else {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint8_t x = row_a[i];
      const std::uint8_t y = row_b[i];
      const std::uint8_t step_b = static_cast<std::uint8_t>((x == 1) << 1);
      const std::uint8_t ny = static_cast<std::uint8_t>(y + step_b);
      bad |= static_cast<std::uint8_t>(ny < y);
      const std::uint8_t step_a = static_cast<std::uint8_t>((ny == 1) << 1);
      const std::uint8_t nx = static_cast<std::uint8_t>(x + step_a);
      new_b[i] = ny;
      new_a[i] = nx;
      bad |= static_cast<std::uint8_t>(nx < x);
    }
  }
  return bad != 0;
}

// The four cells where rows a and b meet columns a and b, step by step in
// the order of the column loop: they feed each other. Returns false when a
// code would leave 0..255.
bool UpdateCorner(CellMatrix::Corner& corner, std::size_t ia, std::size_t ib, bool remove) {
  const int delta = remove ? -2 : 2;
  bool bad = false;
  auto bump = [&](int& code) {
    code += delta;
    bad |= code < 0 || code > 255;
  };
  if (!remove) corner.ab = corner.ba = 1;
  for (std::size_t column : {std::min(ia, ib), std::max(ia, ib)}) {
    if (column == ia) {
      if (corner.aa == 1) bump(corner.ba);
      if (corner.ba == 1) bump(corner.aa);
      corner.ab = corner.ba;  // the mirror of (b, a) is (a, b)
    } else {
      if (corner.ab == 1) bump(corner.bb);
      if (corner.bb == 1) bump(corner.ab);
      corner.ba = corner.ab;  // the mirror of (a, b) is (b, a)
    }
  }
  if (bad) return false;
  if (remove) corner.ab = corner.ba = 0;
  return true;
}

}  // namespace

EditResult CellMatrix::ToggleEdge(int a, int b) {
  if (!Contains(a) || !Contains(b)) return EditResult::VertexOutOfRange;
  if (a == b) return EditResult::Done;
  // An edit between the two halves of a relabelling makes it none.
  if (pending_swap_p_ != 0) Touched();
  const std::size_t ia = static_cast<std::size_t>(a - 1);
  const std::size_t ib = static_cast<std::size_t>(b - 1);
  const std::uint8_t old = cells_[Index(a, b)];
  const bool remove = old == 1;
  if (!KnownSymmetric()) {
    if (!ToggleUnsymmetric(ia, ib, remove)) return EditResult::CodeOutOfRange;
  } else {
    Corner corner{cells_[Index(a, a)], old, cells_[Index(b, a)], cells_[Index(b, b)]};
    if (!UpdateCorner(corner, ia, ib, remove)) return EditResult::CodeOutOfRange;
    if (OnlyPathsMove(ia, ib, remove)) {
      MovePaths(ia, ib, remove);
      WriteCorner(ia, ib, corner);
    } else if (!ToggleSymmetric(ia, ib, remove)) {
      return EditResult::CodeOutOfRange;
    }
  }
  // On exact counts a removal and an addition on an open cell keep them
  // exact; an edge over a path cell closes a triangle.
  if (exactness_ == Exactness::Exact && !remove && old != 0) exactness_ = Exactness::NotExact;
  NewRevision();
  return EditResult::Done;
}

// On a symmetric matrix whose rows a and b hold only codes 0, 1 and 2, an
// edit that finds, in every column where one row holds an edge, an open
// cell in the other row (an addition) or a path cell (a removal) only turns
// those cells into path cells or back: whole words of bits, and one byte
// and its mirror per column.
bool CellMatrix::OnlyPathsMove(std::size_t ia, std::size_t ib, bool remove) const {
  if (facts_[ia].above_two != 0 || facts_[ib].above_two != 0) return false;
  const BitBlock* bits_a = &bits_[ia * blocks_];
  const BitBlock* bits_b = &bits_[ib * blocks_];
  if (!remove) return !bitrows::EdgeMeetsEdgeOrPath(bits_a, bits_b, blocks_);
  // A removal: columns a and b aside (the edge a-b itself), every edge of
  // one row meets a path of the other, which also keeps the edge sets apart.
  std::uint64_t stray = 0;
  for (std::size_t k = 0; k < blocks_; ++k) {
    for (std::size_t w = 0; w < 4; ++w) {
      std::uint64_t mask = ~std::uint64_t{0};
      if (k == ColumnBlock(ia) && w == ColumnWord(ia)) mask &= ~ColumnBit(ia);
      if (k == ColumnBlock(ib) && w == ColumnWord(ib)) mask &= ~ColumnBit(ib);
      stray |= ((bits_a[k].edge[w] & ~bits_b[k].path[w]) |
                (bits_b[k].edge[w] & ~bits_a[k].path[w])) &
               mask;
    }
  }
  return stray == 0;
}

void CellMatrix::MovePaths(std::size_t ia, std::size_t ib, bool remove) {
  const std::size_t n = static_cast<std::size_t>(size_);
  std::uint8_t* row_a = &cells_[ia * n];
  std::uint8_t* row_b = &cells_[ib * n];
  BitBlock* bits_a = MutableBitRow(ia);
  BitBlock* bits_b = MutableBitRow(ib);
  const std::uint8_t code = remove ? 0 : 2;
  written_[ia] = written_[ib] = 1;
  const std::size_t block_a = ColumnBlock(ia);
  const std::size_t block_b = ColumnBlock(ib);
  const std::size_t word_a = ColumnWord(ia);
  const std::size_t word_b = ColumnWord(ib);
  const std::uint64_t bit_a = ColumnBit(ia);
  const std::uint64_t bit_b = ColumnBit(ib);
  for (std::size_t k = 0; k < blocks_; ++k) {
    for (std::size_t w = 0; w < 4; ++w) {
      std::uint64_t edges_a = bits_a[k].edge[w];
      std::uint64_t edges_b = bits_b[k].edge[w];
      if (k == block_b && w == word_b) edges_a &= ~bit_b;  // the edge a-b itself
      if (k == block_a && w == word_a) edges_b &= ~bit_a;
      if ((edges_a | edges_b) == 0) continue;
      // Row b gains (or loses) a path cell where row a has an edge, and
      // row a where row b has one.
      if (remove) {
        bits_b[k].path[w] &= ~edges_a;
        bits_a[k].path[w] &= ~edges_b;
      } else {
        bits_b[k].path[w] |= edges_a;
        bits_a[k].path[w] |= edges_b;
      }
      const std::size_t base = k * kColumnsPerBlock + w * 64;
      for (; edges_a != 0; edges_a &= edges_a - 1) {
        const std::size_t i = base + static_cast<std::size_t>(__builtin_ctzll(edges_a));
        row_b[i] = code;
        cells_[i * n + ib] = code;
        written_[i] = 1;
        std::uint64_t& mirror = bits_[i * blocks_ + block_b].path[word_b];
        mirror = remove ? mirror & ~bit_b : mirror | bit_b;
      }
      for (; edges_b != 0; edges_b &= edges_b - 1) {
        const std::size_t i = base + static_cast<std::size_t>(__builtin_ctzll(edges_b));
        row_a[i] = code;
        cells_[i * n + ia] = code;
        written_[i] = 1;
        std::uint64_t& mirror = bits_[i * blocks_ + block_a].path[word_a];
        mirror = remove ? mirror & ~bit_a : mirror | bit_a;
      }
    }
  }
}

void CellMatrix::WriteCorner(std::size_t ia, std::size_t ib, const Corner& corner) {
  Write(ia, ia, static_cast<std::uint8_t>(corner.aa));
  Write(ia, ib, static_cast<std::uint8_t>(corner.ab));
  Write(ib, ia, static_cast<std::uint8_t>(corner.ba));
  Write(ib, ib, static_cast<std::uint8_t>(corner.bb));
  unsymmetric_pairs_ += corner.ab != corner.ba ? 1 : 0;
}

// While the matrix is symmetric the columns equal the rows, and only the
// columns where row a or row b holds an edge can change: steps 1 and 2 move
// nothing elsewhere. The bit rows name those columns.
bool CellMatrix::ToggleSymmetric(std::size_t ia, std::size_t ib, bool remove) {
  const std::size_t n = static_cast<std::size_t>(size_);
  const std::uint8_t* row_a = &cells_[ia * n];
  const std::uint8_t* row_b = &cells_[ib * n];
  const BitBlock* bits_a = MutableBitRow(ia);
  const BitBlock* bits_b = MutableBitRow(ib);
  std::uint8_t* new_a = scratch_.data();
  std::uint8_t* new_b = scratch_.data() + n;
  std::size_t changes = 0;
  bool bad = false;
  for (std::size_t k = 0; k < blocks_; ++k) {
    for (std::size_t w = 0; w < 4; ++w) {
      std::uint64_t word = bits_a[k].edge[w] | bits_b[k].edge[w];
      const std::size_t base = k * kColumnsPerBlock + w * 64;
      while (word != 0) {
        const std::size_t i = base + static_cast<std::size_t>(__builtin_ctzll(word));
        word &= word - 1;
        if (i == ia || i == ib) continue;
        const int x = row_a[i];
        const int y = row_b[i];
        int nx;
        int ny;
        if (remove) {
          ny = y - (x == 1 ? 2 : 0);
          nx = x - (ny == 1 ? 2 : 0);
          bad |= ny < 0 || nx < 0;
        } else {
          ny = y + (x == 1 ? 2 : 0);
          nx = x + (ny == 1 ? 2 : 0);
          bad |= ny > 255 || nx > 255;
        }
        changed_[changes] = static_cast<std::uint32_t>(i);
        new_a[changes] = static_cast<std::uint8_t>(nx);
        new_b[changes] = static_cast<std::uint8_t>(ny);
        ++changes;
      }
    }
  }
  CellMatrix::Corner corner{row_a[ia], row_a[ib], row_b[ia], row_b[ib]};
  if (bad || !UpdateCorner(corner, ia, ib, remove)) return false;

  // The mirror cells and their bit rows lie in rows all over the matrix:
  // ask for them a few columns ahead, so that the writes find them.
  constexpr std::size_t kAhead = 12;
  auto prefetch = [&](std::size_t k) {
    const std::size_t i = changed_[k];
    if (new_a[k] != row_a[i]) {
      __builtin_prefetch(&cells_[i * n + ia], 1);
      __builtin_prefetch(&bits_[i * blocks_ + ColumnBlock(ia)], 1);
    }
    if (new_b[k] != row_b[i]) {
      __builtin_prefetch(&cells_[i * n + ib], 1);
      __builtin_prefetch(&bits_[i * blocks_ + ColumnBlock(ib)], 1);
    }
  };
  for (std::size_t k = 0; k < std::min(kAhead, changes); ++k) prefetch(k);
  for (std::size_t k = 0; k < changes; ++k) {
    if (k + kAhead < changes) prefetch(k + kAhead);
    const std::size_t i = changed_[k];
    const std::uint8_t x = row_a[i];
    const std::uint8_t y = row_b[i];
    WriteKnown(ia, i, x, new_a[k]);
    WriteKnown(i, ia, x, new_a[k]);
    WriteKnown(ib, i, y, new_b[k]);
    WriteKnown(i, ib, y, new_b[k]);
  }
  WriteCorner(ia, ib, corner);
  return true;
}

bool CellMatrix::ToggleUnsymmetric(std::size_t ia, std::size_t ib, bool remove) {
  const std::size_t n = static_cast<std::size_t>(size_);
  std::uint8_t* row_a = &cells_[ia * n];
  std::uint8_t* row_b = &cells_[ib * n];
  const std::size_t lo = std::min(ia, ib);
  const std::size_t hi = std::max(ia, ib);

  // Every column but a and b depends only on its own two cells.
  std::uint8_t* new_a = scratch_.data();
  std::uint8_t* new_b = scratch_.data() + n;
  bool bad = UpdateRowPair(row_a, row_b, new_a, new_b, 0, lo, remove);
  bad |= UpdateRowPair(row_a, row_b, new_a, new_b, lo + 1, hi, remove);
  bad |= UpdateRowPair(row_a, row_b, new_a, new_b, hi + 1, n, remove);
  CellMatrix::Corner corner{row_a[ia], row_a[ib], row_b[ia], row_b[ib]};
  if (bad || !UpdateCorner(corner, ia, ib, remove)) return false;
  new_a[ia] = static_cast<std::uint8_t>(corner.aa);
  new_a[ib] = static_cast<std::uint8_t>(corner.ab);
  new_b[ia] = static_cast<std::uint8_t>(corner.ba);
  new_b[ib] = static_cast<std::uint8_t>(corner.bb);

  // The mirror copies: column a receives row a and column b row b, so that
  // every pair with a or b ends symmetric but (a, b) itself.
  std::int64_t unsymmetric_before = row_a[ib] != row_b[ia] ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == ia || i == ib) continue;
    unsymmetric_before += (cells_[i * n + ia] != row_a[i] ? 1 : 0) +
                          (cells_[i * n + ib] != row_b[i] ? 1 : 0);
    Write(i, ia, new_a[i]);
    Write(i, ib, new_b[i]);
  }
  std::memcpy(row_a, new_a, n);
  std::memcpy(row_b, new_b, n);
  SummariseRow(ia);
  SummariseRow(ib);
  unsymmetric_pairs_ += (corner.ab != corner.ba ? 1 : 0) - unsymmetric_before;
  exactness_ = Exactness::Unknown;
  return true;
}

bool CellMatrix::EdgeFits(int a, int b, int double_degree) const {
  if (!Contains(a) || !Contains(b)) return false;
  const std::size_t ia = static_cast<std::size_t>(a - 1);
  const std::size_t ib = static_cast<std::size_t>(b - 1);
  if (diagonal_[ib] > double_degree || diagonal_[ia] > double_degree) return false;
  return facts_[ia].above_two == 0 && facts_[ib].above_two == 0;
}

bool CellMatrix::IsVacancyByBytes(int a, int b) const {
  // The byte product is 2 exactly when an edge cell meets a path cell (on
  // matrices without conflicts): the new edge would close a 4-cycle.
  const std::uint8_t* row_a = Row(a);
  const std::uint8_t* row_b = Row(b);
  const std::size_t n = static_cast<std::size_t>(size_);
  constexpr std::size_t kChunk = 64;
  for (std::size_t begin = 0; begin < n; begin += kChunk) {
    const std::size_t end = std::min(n, begin + kChunk);
    std::uint8_t hit = 0;
    for (std::size_t i = begin; i < end; ++i) {
      hit |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(row_a[i] * row_b[i]) == 2);
    }
    if (hit != 0) return false;
  }
  return true;
}

bool CellMatrix::IsVacancy(int a, int b, int double_degree) const {
  if (!Contains(a) || !Contains(b) || a == b) return false;
  const std::size_t ia = static_cast<std::size_t>(a - 1);
  const std::size_t ib = static_cast<std::size_t>(b - 1);
  if (diagonal_[ia] == double_degree || diagonal_[ib] == double_degree) return false;
  const BitBlock* bits_a = BitRow(a);
  if (facts_[ia].above_two == 0) {
    const BitBlock& block = bits_a[ColumnBlock(ib)];
    if (((block.edge[ColumnWord(ib)] | block.path[ColumnWord(ib)]) & ColumnBit(ib)) != 0) {
      return false;
    }
  } else if (cells_[Index(a, b)] != 0) {
    return false;
  }
  // Between rows whose only odd code is 1 a byte product is 2 exactly where
  // an edge cell meets a path cell; other odd codes take the byte test.
  if (facts_[ia].odd_above_two != 0 || facts_[ib].odd_above_two != 0) {
    return IsVacancyByBytes(a, b);
  }
  // The bit rows leave out column a, where row a holds its diagonal.
  if (!KnownSymmetric() &&
      static_cast<std::uint8_t>(diagonal_[ia] * cells_[Index(b, a)]) == 2) {
    return false;
  }
  return !bitrows::EdgeMeetsPath(bits_a, BitRow(b), blocks_);
}

bool CellMatrix::EdgeFitsOnceAdded(int a, int b, int double_degree) const {
  if (!Contains(a) || !Contains(b) || a == b) return false;
  const std::size_t ia = static_cast<std::size_t>(a - 1);
  const std::size_t ib = static_cast<std::size_t>(b - 1);
  const std::uint8_t ab = cells_[Index(a, b)];
  if (ab == 1) return false;  // an edge already: the toggle would remove it
  const std::uint8_t ba = cells_[Index(b, a)];
  // The add raises codes and never lowers them, so a code above 2 anywhere
  // off columns a and b stays above 2 (or leaves the byte range).
  if (facts_[ia].above_two != (ab > 2 ? 1 : 0) || facts_[ib].above_two != (ba > 2 ? 1 : 0)) {
    return false;
  }
  // Elsewhere the codes are 0, 1 and 2, and the added edge pushes a code
  // above 2 where an edge of row a meets an edge or path of row b (steps 1
  // and 2 raise the cell of row b) or a path of row a meets an edge of b.
  if (bitrows::EdgeMeetsEdgeOrPath(BitRow(a), BitRow(b), blocks_)) return false;
  CellMatrix::Corner corner{diagonal_[ia], 1, 1, diagonal_[ib]};
  if (!UpdateCorner(corner, ia, ib, /*remove=*/false)) return false;
  return corner.bb <= double_degree && corner.aa <= double_degree && corner.ab <= 2 &&
         corner.ba <= 2;
}

EditResult CellMatrix::RebuildPathCounts() {
  const std::size_t n = static_cast<std::size_t>(size_);
  LargeBytes work(cells_.size());
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    work[i] = cells_[i] == 1 ? std::uint8_t{1} : std::uint8_t{0};
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* __restrict row_i = &work[i * n];
    for (std::size_t j = 0; j < n; ++j) {
      if (row_i[j] != 1) continue;
      std::uint8_t bad = 0;
      if (j == i) {
        // Each cell of the row reads and raises only itself.
        for (std::size_t k = 0; k < n; ++k) {
          const std::uint8_t one = row_i[k] == 1;
          row_i[k] = static_cast<std::uint8_t>(row_i[k] + (one << 1));
        }
      } else {
        const std::uint8_t* __restrict row_j = &work[j * n];
        for (std::size_t k = 0; k < n; ++k) {
          const std::uint8_t one = row_j[k] == 1;
          bad |= static_cast<std::uint8_t>(one & (row_i[k] >= 254));
          row_i[k] = static_cast<std::uint8_t>(row_i[k] + (one << 1));
        }
      }
      if (bad != 0) return EditResult::CodeOutOfRange;
    }
  }
  cells_.swap(work);
  RebuildIndex();
  Touched();
  NewRevision();
  return EditResult::Done;
}

void CellMatrix::NoteSwap(int p, int q, bool rows) {
  const bool undoes = pending_swap_p_ != 0 && pending_swap_rows_ != rows &&
                      std::minmax(p, q) == std::minmax(pending_swap_p_, pending_swap_q_);
  if (undoes) {
    // Together the two swaps relabel a vertex pair, which keeps every count.
    exactness_ = Exactness::Exact;
    pending_swap_p_ = pending_swap_q_ = 0;
  } else if (pending_swap_p_ == 0 && exactness_ == Exactness::Exact) {
    exactness_ = Exactness::NotExact;
    pending_swap_p_ = p;
    pending_swap_q_ = q;
    pending_swap_rows_ = rows;
  } else if (pending_swap_p_ != 0) {
    Touched();
  }
}

EditResult CellMatrix::SwapRows(int p, int q) {
  if (!Contains(p) || !Contains(q)) return EditResult::VertexOutOfRange;
  if (p == q) return EditResult::Done;
  const std::size_t n = static_cast<std::size_t>(size_);
  const std::size_t ip = static_cast<std::size_t>(p - 1);
  const std::size_t iq = static_cast<std::size_t>(q - 1);
  std::uint8_t* row_p = MutableRow(p);
  std::uint8_t* row_q = MutableRow(q);
  if (std::memcmp(row_p, row_q, n) == 0) return EditResult::Done;  // nothing moves
  // Pairs (p, i) and (q, i): rows p and q trade places against columns p
  // and q, which stay. On a symmetric matrix the columns are the rows.
  std::int64_t before = row_p[iq] != row_q[ip] ? 1 : 0;
  std::int64_t after = row_q[iq] != row_p[ip] ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == ip || i == iq) continue;
    if (KnownSymmetric()) {
      after += row_p[i] != row_q[i] ? 2 : 0;
    } else {
      const std::uint8_t col_p = cells_[i * n + ip];
      const std::uint8_t col_q = cells_[i * n + iq];
      before += (row_p[i] != col_p ? 1 : 0) + (row_q[i] != col_q ? 1 : 0);
      after += (row_q[i] != col_p ? 1 : 0) + (row_p[i] != col_q ? 1 : 0);
    }
  }
  std::swap_ranges(row_p, row_p + n, row_q);
  NewRevision();
  SummariseRow(ip);
  SummariseRow(iq);
  unsymmetric_pairs_ += after - before;
  NoteSwap(p, q, /*rows=*/true);
  return EditResult::Done;
}

EditResult CellMatrix::SwapColumns(int p, int q) {
  if (!Contains(p) || !Contains(q)) return EditResult::VertexOutOfRange;
  if (p == q) return EditResult::Done;
  const std::size_t n = static_cast<std::size_t>(size_);
  const std::size_t ip = static_cast<std::size_t>(p - 1);
  const std::size_t iq = static_cast<std::size_t>(q - 1);
  const std::uint8_t* row_p = Row(p);
  const std::uint8_t* row_q = Row(q);
  // Pairs (p, i) and (q, i): columns p and q trade places against rows p
  // and q, which stay off columns p and q.
  std::int64_t before = row_p[iq] != row_q[ip] ? 1 : 0;
  std::int64_t after = row_p[ip] != row_q[iq] ? 1 : 0;
  const std::size_t block_p = ColumnBlock(ip);
  const std::size_t block_q = ColumnBlock(iq);
  const std::size_t word_p = ColumnWord(ip);
  const std::size_t word_q = ColumnWord(iq);
  const std::uint64_t bit_p = ColumnBit(ip);
  const std::uint64_t bit_q = ColumnBit(iq);
  auto swap_bits = [&](std::uint64_t& at_p, std::uint64_t& at_q) {
    if (((at_p & bit_p) != 0) != ((at_q & bit_q) != 0)) {
      at_p ^= bit_p;
      at_q ^= bit_q;
    }
  };
  bool moved = false;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* row_i = &cells_[i * n];
    const bool differ = row_i[ip] != row_i[iq];
    written_[i] |= static_cast<std::uint8_t>(differ);
    moved = moved || differ;
    if (i != ip && i != iq) {
      before += (row_i[ip] != row_p[i] ? 1 : 0) + (row_i[iq] != row_q[i] ? 1 : 0);
      after += (row_i[iq] != row_p[i] ? 1 : 0) + (row_i[ip] != row_q[i] ? 1 : 0);
      // Off rows p and q both cells stay off the diagonal: only the bits move.
      BitBlock* bits = MutableBitRow(i);
      swap_bits(bits[block_p].edge[word_p], bits[block_q].edge[word_q]);
      swap_bits(bits[block_p].path[word_p], bits[block_q].path[word_q]);
    }
    std::swap(row_i[ip], row_i[iq]);
  }
  SummariseRow(ip);
  SummariseRow(iq);
  unsymmetric_pairs_ += after - before;
  if (moved) NewRevision();
  if (moved) NoteSwap(p, q, /*rows=*/false);
  return EditResult::Done;
}

namespace {

constexpr std::size_t kTile = 64;

// Writes the transpose of the n x n block `from` into `to`, tile by tile.
void Transpose(const std::uint8_t* from, std::uint8_t* to, std::size_t n) {
  for (std::size_t r0 = 0; r0 < n; r0 += kTile) {
    const std::size_t r1 = std::min(n, r0 + kTile);
    for (std::size_t c0 = 0; c0 < n; c0 += kTile) {
      const std::size_t c1 = std::min(n, c0 + kTile);
      for (std::size_t r = r0; r < r1; ++r) {
        for (std::size_t c = c0; c < c1; ++c) to[c * n + r] = from[r * n + c];
      }
    }
  }
}

}  // namespace

std::int64_t CellMatrix::CountUnsymmetricPairs() const {
  const std::size_t n = static_cast<std::size_t>(size_);
  std::int64_t count = 0;
  for (std::size_t r0 = 0; r0 < n; r0 += kTile) {
    const std::size_t r1 = std::min(n, r0 + kTile);
    for (std::size_t c0 = r0; c0 < n; c0 += kTile) {
      const std::size_t c1 = std::min(n, c0 + kTile);
      for (std::size_t r = r0; r < r1; ++r) {
        for (std::size_t c = std::max(c0, r + 1); c < c1; ++c) {
          count += cells_[r * n + c] != cells_[c * n + r] ? 1 : 0;
        }
      }
    }
  }
  return count;
}

void CellMatrix::RecheckSymmetry() { unsymmetric_pairs_ = CountUnsymmetricPairs(); }

bool CellMatrix::VerifyCounts() const {
  // On a clean symmetric matrix: the common neighbours of r and c are the
  // neighbours k of r with c among the neighbours of k, so the union of the
  // edge rows of r's neighbours must be r's path row, met only once per
  // column, r itself aside.
  const std::size_t n = static_cast<std::size_t>(size_);
  std::vector<BitBlock> seen(blocks_);
  std::vector<BitBlock> twice(blocks_);
  for (std::size_t r = 0; r < n; ++r) {
    std::fill(seen.begin(), seen.end(), BitBlock{});
    std::fill(twice.begin(), twice.end(), BitBlock{});
    const BitBlock* own = &bits_[r * blocks_];
    std::size_t degree = 0;
    for (std::size_t k = 0; k < blocks_; ++k) {
      for (std::size_t w = 0; w < 4; ++w) {
        std::uint64_t word = own[k].edge[w];
        degree += static_cast<std::size_t>(__builtin_popcountll(word));
        while (word != 0) {
          const std::size_t j =
              k * kColumnsPerBlock + w * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
          word &= word - 1;
          const BitBlock* other = &bits_[j * blocks_];
          for (std::size_t m = 0; m < blocks_; ++m) {
            for (std::size_t v = 0; v < 4; ++v) {
              twice[m].edge[v] |= seen[m].edge[v] & other[m].edge[v];
              seen[m].edge[v] |= other[m].edge[v];
            }
          }
        }
      }
    }
    if (diagonal_[r] != 2 * degree) return false;
    seen[ColumnBlock(r)].edge[ColumnWord(r)] &= ~ColumnBit(r);
    twice[ColumnBlock(r)].edge[ColumnWord(r)] &= ~ColumnBit(r);
    for (std::size_t k = 0; k < blocks_; ++k) {
      for (std::size_t w = 0; w < 4; ++w) {
        if (twice[k].edge[w] != 0 || seen[k].edge[w] != own[k].path[w]) return false;
      }
    }
  }
  return true;
}

bool CellMatrix::KnownExact() const {
  if (!Clean() || !KnownSymmetric()) return false;
  if (exactness_ == Exactness::Unknown) {
    exactness_ = VerifyCounts() ? Exactness::Exact : Exactness::NotExact;
  }
  return exactness_ == Exactness::Exact;
}

std::vector<std::uint8_t> CellMatrix::ToColumnMajor() const {
  if (KnownSymmetric()) return cells_.vector();
  std::vector<std::uint8_t> bytes(cells_.size());
  Transpose(cells_.data(), bytes.data(), static_cast<std::size_t>(size_));
  return bytes;
}

CellMatrix CellMatrix::FromColumnMajor(int size, const std::uint8_t* bytes) {
  CellMatrix matrix(size);
  const std::size_t n = static_cast<std::size_t>(size);
  // The column-major block of a symmetric matrix is its row-major block.
  Transpose(bytes, matrix.cells_.data(), n);
  matrix.RebuildIndex();
  matrix.exactness_ = Exactness::Unknown;
  return matrix;
}

CellMatrix CellMatrix::FromRowMajor(int size, const std::uint8_t* bytes) {
  CellMatrix matrix(size);
  std::memcpy(matrix.cells_.data(), bytes, matrix.cells_.size());
  matrix.RebuildIndex();
  matrix.exactness_ = Exactness::Unknown;
  return matrix;
}

}  // namespace kelvora
