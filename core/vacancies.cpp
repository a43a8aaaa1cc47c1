#include "core/vacancies.h"

#include <cstddef>

#include "core/bit_rows.h"

namespace kelvora {

bool RowVacancies::Find(const CellMatrix& matrix, int row, int double_degree) {
  const std::size_t n = static_cast<std::size_t>(matrix.size());
  const std::size_t blocks = matrix.BitBlocks();
  const std::size_t words = 4 * blocks;
  columns_.assign(words, 0);
  // Between rows whose only odd code is 1 the vacancy test is a test of
  // bit rows, and on a symmetric matrix row j's bits are column j's.
  const bool exact = matrix.KnownExact();
  if (!exact && (!matrix.KnownSymmetric() || matrix.HasOddConflicts())) return false;
  const std::uint8_t* diagonal = matrix.DiagonalCodes();
  const std::size_t own_index = static_cast<std::size_t>(row - 1);
  const bool degree_is_a_code = double_degree >= 0 && double_degree <= 255;
  if (degree_is_a_code && diagonal[own_index] == double_degree) return true;  // saturated

  saturated_.assign(words, 0);
  if (degree_is_a_code) {
    bitrows::MarkEqual(diagonal, n, static_cast<std::uint8_t>(double_degree), saturated_.data());
  }
  // Columns where an edge of the row meets a path: the path rows of its
  // neighbours. Where a path of the row meets an edge: the edge rows of the
  // vertices at its path cells, which on exact counts add nothing new among
  // the open cells (they lie at distance 3 through a neighbour as well).
  ball_.assign(blocks, BitBlock{});
  const BitBlock* own = matrix.BitRow(row);
  for (std::size_t k = 0; k < blocks; ++k) {
    for (std::size_t w = 0; w < 4; ++w) {
      const std::size_t base = k * kColumnsPerBlock + w * 64;
      for (std::uint64_t edges = own[k].edge[w]; edges != 0; edges &= edges - 1) {
        const int v = static_cast<int>(base) + __builtin_ctzll(edges) + 1;
        bitrows::OrPaths(ball_.data(), matrix.BitRow(v), blocks);
      }
      if (exact) continue;
      for (std::uint64_t paths = own[k].path[w]; paths != 0; paths &= paths - 1) {
        const int v = static_cast<int>(base) + __builtin_ctzll(paths) + 1;
        bitrows::OrEdges(ball_.data(), matrix.BitRow(v), blocks);
      }
    }
  }
  // Open cells: neither edge nor path, and on rows with codes above 2 not
  // one of those either.
  const bool clean_row = matrix.CellsAboveTwo(row) == 0;
  if (!clean_row) {
    open_.assign(words, 0);
    bitrows::MarkEqual(matrix.Row(row), n, 0, open_.data());
  }
  for (std::size_t t = 0; t < words; ++t) {
    const std::size_t k = t / 4;
    const std::size_t w = t % 4;
    const std::size_t first = 64 * t;
    if (first + 64 <= own_index + 1 || first >= n) continue;
    std::uint64_t wanted = ~std::uint64_t{0};
    if (first <= own_index) wanted &= ~std::uint64_t{0} << (own_index + 1 - first);
    if (n < first + 64) wanted &= ~(~std::uint64_t{0} << (n - first));
    const std::uint64_t open = clean_row ? ~(own[k].edge[w] | own[k].path[w]) : open_[t];
    const std::uint64_t taken = ball_[k].path[w] | ball_[k].edge[w] | saturated_[t];
    columns_[t] = open & ~taken & wanted;
  }
  return true;
}

std::int32_t RowVacancies::Count(const CellMatrix& matrix, int row, int double_degree) {
  if (Find(matrix, row, double_degree)) {
    std::int32_t count = 0;
    for (std::uint64_t word : columns_) count += __builtin_popcountll(word);
    return count;
  }
  // A byte product x * y is 2 (mod 256) only when x is not a multiple of 4,
  // so only those cells of the row can make IsVacancy(row, j) false. When
  // they are few (sparse rows), testing just them is exact and much cheaper
  // than the full test; dense rows take the full test.
  const int n = matrix.size();
  const std::uint8_t* cells = matrix.Row(row);
  positions_.clear();
  for (int k = 0; k < n; ++k) {
    if ((cells[k] & 3) != 0) positions_.push_back(k);
  }
  std::int32_t count = 0;
  if (positions_.size() * 4 > static_cast<std::size_t>(n)) {
    for (int j = row + 1; j <= n; ++j) count += matrix.IsVacancy(row, j, double_degree) ? 1 : 0;
    return count;
  }
  if (cells[row - 1] == double_degree) return 0;
  for (int j = row + 1; j <= n; ++j) {
    if (cells[j - 1] != 0) continue;
    const std::uint8_t* other = matrix.Row(j);
    if (other[j - 1] == double_degree) continue;
    bool vacancy = true;
    for (int k : positions_) {
      if (static_cast<std::uint8_t>(cells[k] * other[k]) == 2) {
        vacancy = false;
        break;
      }
    }
    count += vacancy ? 1 : 0;
  }
  return count;
}

}  // namespace kelvora
