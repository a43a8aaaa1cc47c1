#include "core/cell_matrix.h"

#include <algorithm>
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
      scratch_(2 * static_cast<std::size_t>(size), 0) {}

void CellMatrix::Set(int row, int col, std::uint8_t code) {
  std::uint8_t& cell = cells_[Index(row, col)];
  if (cell == code) return;
  cell = code;
  if (row != col) Forget();
}

void CellMatrix::Clear() {
  std::fill(cells_.begin(), cells_.end(), std::uint8_t{0});
  symmetric_ = true;
  pending_swap_p_ = pending_swap_q_ = 0;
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

// True when any code of [begin, end) exceeds `limit`.
bool AnyAbove(const std::uint8_t* row, std::size_t begin, std::size_t end, std::uint8_t limit) {
  std::uint8_t any = 0;
  for (std::size_t i = begin; i < end; ++i) any |= static_cast<std::uint8_t>(row[i] > limit);
  return any != 0;
}

}  // namespace

EditResult CellMatrix::ToggleEdge(int a, int b) {
  if (!Contains(a) || !Contains(b)) return EditResult::VertexOutOfRange;
  if (a == b) return EditResult::Done;

  std::uint8_t* row_a = MutableRow(a);
  std::uint8_t* row_b = MutableRow(b);
  const std::size_t n = static_cast<std::size_t>(size_);
  const std::size_t ia = static_cast<std::size_t>(a - 1);
  const std::size_t ib = static_cast<std::size_t>(b - 1);
  const std::size_t lo = std::min(ia, ib);
  const std::size_t hi = std::max(ia, ib);
  const bool remove = row_a[ib] == 1;
  const int delta = remove ? -2 : 2;

  // Every column but a and b depends only on its own two cells.
  std::uint8_t* new_a = scratch_.data();
  std::uint8_t* new_b = scratch_.data() + n;
  bool bad = UpdateRowPair(row_a, row_b, new_a, new_b, 0, lo, remove);
  bad |= UpdateRowPair(row_a, row_b, new_a, new_b, lo + 1, hi, remove);
  bad |= UpdateRowPair(row_a, row_b, new_a, new_b, hi + 1, n, remove);

  // The four cells where the rows meet columns a and b, step by step in the
  // order of the column loop: they feed each other.
  int aa = row_a[ia];
  int ab = row_a[ib];
  int ba = row_b[ia];
  int bb = row_b[ib];
  if (!remove) ab = ba = 1;
  auto bump = [&](int& code) {
    code += delta;
    bad |= code < 0 || code > 255;
  };
  for (std::size_t column : {lo, hi}) {
    if (column == ia) {
      if (aa == 1) bump(ba);
      if (ba == 1) bump(aa);
      ab = ba;  // the mirror of (b, a) is (a, b)
    } else {
      if (ab == 1) bump(bb);
      if (bb == 1) bump(ab);
      ba = ab;  // the mirror of (a, b) is (b, a)
    }
  }
  if (bad) return EditResult::CodeOutOfRange;
  if (remove) ab = ba = 0;

  new_a[ia] = static_cast<std::uint8_t>(aa);
  new_a[ib] = static_cast<std::uint8_t>(ab);
  new_b[ia] = static_cast<std::uint8_t>(ba);
  new_b[ib] = static_cast<std::uint8_t>(bb);

  // The mirror copies: column a receives row a and column b row b. While
  // the matrix is symmetric the columns already equal the old rows, so only
  // the cells that changed need writing.
  const bool was_symmetric = symmetric_;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == ia || i == ib) continue;
    std::uint8_t* row_i = &cells_[i * n];
    if (!was_symmetric || new_a[i] != row_a[i]) row_i[ia] = new_a[i];
    if (!was_symmetric || new_b[i] != row_b[i]) row_i[ib] = new_b[i];
  }
  std::memcpy(row_a, new_a, n);
  std::memcpy(row_b, new_b, n);
  if (!was_symmetric || ab != ba) Forget();
  return EditResult::Done;
}

bool CellMatrix::EdgeFits(int a, int b, int double_degree) const {
  if (!Contains(a) || !Contains(b)) return false;
  const std::uint8_t* row_a = Row(a);
  const std::uint8_t* row_b = Row(b);
  const std::size_t n = static_cast<std::size_t>(size_);
  const std::size_t ia = static_cast<std::size_t>(a - 1);
  const std::size_t ib = static_cast<std::size_t>(b - 1);
  if (row_b[ib] > double_degree || row_a[ia] > double_degree) return false;
  return !AnyAbove(row_a, 0, ia, 2) && !AnyAbove(row_a, ia + 1, n, 2) &&
         !AnyAbove(row_b, 0, ib, 2) && !AnyAbove(row_b, ib + 1, n, 2);
}

bool CellMatrix::IsVacancy(int a, int b, int double_degree) const {
  if (!Contains(a) || !Contains(b) || a == b) return false;
  const std::uint8_t* row_a = Row(a);
  const std::uint8_t* row_b = Row(b);
  if (row_a[a - 1] == double_degree || row_a[b - 1] != 0 || row_b[b - 1] == double_degree) {
    return false;
  }
  // The byte product is 2 exactly when an edge cell meets a path cell (on
  // matrices without conflicts): the new edge would close a 4-cycle.
  const std::size_t n = static_cast<std::size_t>(size_);
  constexpr std::size_t kChunk = 512;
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

EditResult CellMatrix::RebuildPathCounts() {
  const std::size_t n = static_cast<std::size_t>(size_);
  std::vector<std::uint8_t> work(cells_.size());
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
  RecheckSymmetry();
  return EditResult::Done;
}

void CellMatrix::NoteSwap(int p, int q, bool rows) {
  if (p == q) return;
  const bool undoes = pending_swap_p_ != 0 && pending_swap_rows_ != rows &&
                      std::minmax(p, q) == std::minmax(pending_swap_p_, pending_swap_q_);
  if (undoes) {
    symmetric_ = true;
    pending_swap_p_ = pending_swap_q_ = 0;
  } else if (symmetric_) {
    symmetric_ = false;
    pending_swap_p_ = p;
    pending_swap_q_ = q;
    pending_swap_rows_ = rows;
  } else {
    Forget();
  }
}

EditResult CellMatrix::SwapRows(int p, int q) {
  if (!Contains(p) || !Contains(q)) return EditResult::VertexOutOfRange;
  if (p == q) return EditResult::Done;
  std::swap_ranges(MutableRow(p), MutableRow(p) + size_, MutableRow(q));
  NoteSwap(p, q, /*rows=*/true);
  return EditResult::Done;
}

EditResult CellMatrix::SwapColumns(int p, int q) {
  if (!Contains(p) || !Contains(q)) return EditResult::VertexOutOfRange;
  if (p == q) return EditResult::Done;
  for (int i = 1; i <= size_; ++i) std::swap(cells_[Index(i, p)], cells_[Index(i, q)]);
  NoteSwap(p, q, /*rows=*/false);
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

void CellMatrix::RecheckSymmetry() {
  const std::size_t n = static_cast<std::size_t>(size_);
  pending_swap_p_ = pending_swap_q_ = 0;
  for (std::size_t r0 = 0; r0 < n; r0 += kTile) {
    const std::size_t r1 = std::min(n, r0 + kTile);
    for (std::size_t c0 = r0; c0 < n; c0 += kTile) {
      const std::size_t c1 = std::min(n, c0 + kTile);
      for (std::size_t r = r0; r < r1; ++r) {
        for (std::size_t c = std::max(c0, r + 1); c < c1; ++c) {
          if (cells_[r * n + c] != cells_[c * n + r]) {
            symmetric_ = false;
            return;
          }
        }
      }
    }
  }
  symmetric_ = true;
}

std::vector<std::uint8_t> CellMatrix::ToColumnMajor() const {
  if (symmetric_) return cells_;
  std::vector<std::uint8_t> bytes(cells_.size());
  Transpose(cells_.data(), bytes.data(), static_cast<std::size_t>(size_));
  return bytes;
}

CellMatrix CellMatrix::FromColumnMajor(int size, const std::uint8_t* bytes) {
  CellMatrix matrix(size);
  const std::size_t n = static_cast<std::size_t>(size);
  // The column-major block of a symmetric matrix is its row-major block.
  Transpose(bytes, matrix.cells_.data(), n);
  matrix.symmetric_ = std::memcmp(bytes, matrix.cells_.data(), n * n) == 0;
  return matrix;
}

CellMatrix CellMatrix::FromRowMajor(int size, const std::uint8_t* bytes) {
  CellMatrix matrix(size);
  std::memcpy(matrix.cells_.data(), bytes, matrix.cells_.size());
  matrix.RecheckSymmetry();
  return matrix;
}

}  // namespace kelvora
