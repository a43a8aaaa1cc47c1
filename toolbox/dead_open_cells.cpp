/*
 * Finds the open cells, those holding 0, that fail the matrix's vacancy test, either one at a time
 * or for a whole window of cells. The window version first condenses each row involved into two
 * bit sets and a few flags, then decides most pairs of rows from those summaries by word-wise
 * comparison. Pairs the summaries cannot decide go to the matrix's own test, so both ways must
 * agree on what a vacancy is; a change to that test has to be carried over here.
 */
#include "toolbox/dead_open_cells.h"

#include <algorithm>
#include <cstddef>

namespace kelvora {

// Indices outside the matrix and diagonal cells are answered with false before the matrix is read.
bool IsDeadOpenCell(const CellMatrix& matrix, int double_degree, int row, int col) {
  if (!matrix.Contains(row) || !matrix.Contains(col) || row == col) return false;
  return matrix(row, col) == 0 && !matrix.IsVacancy(row, col, double_degree);
}

namespace {

// One row of the matrix as the vacancy test sees it.
struct RowSummary {
  int vertex = 0;
  bool saturated = false;
  bool simple = true;  // no odd code but 1
  // The words [first_word, end_word) hold every set bit of the row.
  std::size_t first_word = 0;
  std::size_t end_word = 0;
  const std::uint64_t* edges = nullptr;  // bit k - 1: cell (vertex, k) is 1
  const std::uint64_t* paths = nullptr;  // bit k - 1: cell (vertex, k) is 2
};

// One buffer holds both bit sets of each row, edges before paths. At size 100 a set takes 2 words,
// so the row at index 3 has its edges at word 12 and its paths at word 14. The buffer is never
// resized, which keeps the pointers in the summaries valid.
class RowSummaries {
 public:
  RowSummaries(const CellMatrix& matrix, int double_degree, int first, int count)
      : words_((static_cast<std::size_t>(matrix.size()) + 63) / 64),
        bits_(2 * words_ * static_cast<std::size_t>(std::max(count, 0)), 0),
        rows_(static_cast<std::size_t>(std::max(count, 0))) {
    const std::size_t n = static_cast<std::size_t>(matrix.size());
    for (int index = 0; index < count; ++index) {
      RowSummary& summary = rows_[static_cast<std::size_t>(index)];
      const int vertex = first + index;
      const std::uint8_t* cells = matrix.Row(vertex);
      std::uint64_t* edges = &bits_[2 * words_ * static_cast<std::size_t>(index)];
      std::uint64_t* paths = edges + words_;
      summary.vertex = vertex;
      summary.saturated = cells[vertex - 1] == double_degree;
      summary.edges = edges;
      summary.paths = paths;
      std::uint8_t other_odd = 0;
      std::size_t first_word = words_;
      std::size_t end_word = 0;
      for (std::size_t w = 0; w < words_; ++w) {
        const std::size_t begin = w * 64;
        const std::size_t end = std::min(n, begin + 64);
        std::uint64_t edge_bits = 0;
        std::uint64_t path_bits = 0;
        for (std::size_t k = begin; k < end; ++k) {
          const std::uint8_t code = cells[k];
          edge_bits |= static_cast<std::uint64_t>(code == 1) << (k - begin);
          path_bits |= static_cast<std::uint64_t>(code == 2) << (k - begin);
          // Code 3 gives 1 & 1 and marks the row, while code 1 gives 1 & 0 and even codes give 0.
          // The diagonal cell is tested like the others, so an odd value above 1 there also sends
          // the row to the full test.
          other_odd |= static_cast<std::uint8_t>((code & 1) & (code != 1));
        }
        edges[w] = edge_bits;
        paths[w] = path_bits;
        if ((edge_bits | path_bits) != 0) {
          first_word = std::min(first_word, w);
          end_word = w + 1;
        }
      }
      summary.simple = other_odd == 0;
      // A row without set bits still has first_word at words_ and end_word at 0; this turns it
      // into the empty range [0, 0).
      summary.first_word = std::min(first_word, end_word);
      summary.end_word = end_word;
    }
  }

  const RowSummary& operator[](int index) const { return rows_[static_cast<std::size_t>(index)]; }

 private:
  std::size_t words_;
  std::vector<std::uint64_t> bits_;
  std::vector<RowSummary> rows_;
};

// Whether an edge cell of one row meets a path cell of the other: for two
// simple rows, exactly when the vacancy loop would find a product of 2.
bool ClosesFourCycle(const RowSummary& p, const RowSummary& q) {
  // Outside the overlap of the two ranges one row has no bits, so no match is possible there. An
  // empty overlap gives false.
  const std::size_t begin = std::max(p.first_word, q.first_word);
  const std::size_t end = std::min(p.end_word, q.end_word);
  for (std::size_t w = begin; w < end; ++w) {
    if (((p.edges[w] & q.paths[w]) | (p.paths[w] & q.edges[w])) != 0) return true;
  }
  return false;
}

}  // namespace

DeadOpenCellMap::DeadOpenCellMap(const CellMatrix& matrix, int double_degree, int first_row,
                                 int row_count, int first_col, int col_count) {
  const int n = matrix.size();
  // The end comes from the unclamped start, so rows cut off at the top are not added at the
  // bottom: at size 10, first_row 0 with 5 rows covers rows 1 to 4, and first_row 8 with 5 rows
  // covers 8 to 10.
  const int row_end = std::min(first_row + row_count, n + 1);
  const int col_end = std::min(first_col + col_count, n + 1);
  first_row_ = std::max(first_row, 1);
  first_col_ = std::max(first_col, 1);
  rows_ = std::max(row_end - first_row_, 0);
  cols_ = std::max(col_end - first_col_, 0);
  dead_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), 0);
  if (rows_ == 0 || cols_ == 0) return;

  // The test of (r, c) reads rows r and c, so the columns need row
  // summaries too.
  const RowSummaries row_summaries(matrix, double_degree, first_row_, rows_);
  const RowSummaries col_summaries(matrix, double_degree, first_col_, cols_);
  for (int i = 0; i < rows_; ++i) {
    const RowSummary& p = row_summaries[i];
    const std::uint8_t* cells = matrix.Row(p.vertex);
    std::uint8_t* out = &dead_[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols_)];
    for (int j = 0; j < cols_; ++j) {
      const RowSummary& q = col_summaries[j];
      if (p.vertex == q.vertex || cells[q.vertex - 1] != 0) continue;
      bool dead;
      // The cheapest test comes first: one saturated row settles the cell. The bit sets are exact
      // only for two simple rows, so any other pair needs the full vacancy test.
      if (p.saturated || q.saturated) {
        dead = true;
      } else if (p.simple && q.simple) {
        dead = ClosesFourCycle(p, q);
      } else {
        dead = !matrix.IsVacancy(p.vertex, q.vertex, double_degree);
      }
      out[j] = dead ? 1 : 0;
    }
  }
}

DeadOpenCellMap DeadOpenCellMap::ForView(const GraphState& state) {
  return DeadOpenCellMap(state.Matrix, state.DoubleDegree, state.TopRow + 1, state.VisibleRows,
                         state.LeftCol + 1, state.VisibleCols);
}

}  // namespace kelvora
