#pragma once

#include <cstdint>
#include <vector>

#include "core/cell_matrix.h"

namespace kelvora {

// The vacancies of a whole row at once: the same answers as one IsVacancy
// per pair, at the cost of a few bit-row operations per neighbour.
//
// On a matrix that KnownExact(), the vacancies of row i are its open cells
// off the diagonal whose vertex is not saturated and that lie outside the
// radius-3 ball of i: the union of the path rows of i's neighbours. On a
// symmetric matrix without odd codes above 1 the union of the edge rows of
// the vertices at i's path cells joins it. Other matrices take one test per
// pair.
class RowVacancies {
 public:
  // On a matrix that KnownExact(), or is symmetric without odd codes above
  // 1: Columns() gets the columns j > row for which IsVacancy(row, j,
  // double_degree) holds, bit k of word t standing for column 64 t + k + 1.
  // False, and nothing found, on other matrices.
  bool Find(const CellMatrix& matrix, int row, int double_degree);
  const std::vector<std::uint64_t>& Columns() const { return columns_; }
  // For a caller that takes columns away as it goes.
  std::vector<std::uint64_t>& MutableColumns() { return columns_; }

  // The number of columns j > row for which IsVacancy(row, j, double_degree)
  // holds, on any matrix.
  std::int32_t Count(const CellMatrix& matrix, int row, int double_degree);

 private:
  std::vector<std::uint64_t> columns_;
  std::vector<std::uint64_t> saturated_;
  std::vector<std::uint64_t> open_;
  std::vector<BitBlock> ball_;
  std::vector<int> positions_;
};

}  // namespace kelvora
