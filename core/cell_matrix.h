#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvora {

// What became of an edit of the matrix. Anything but Done means the matrix
// is exactly as it was before the call.
enum class [[nodiscard]] EditResult : std::uint8_t {
  Done,
  VertexOutOfRange,  // a vertex number outside 1..N
  CodeOutOfRange,    // a cell code would leave 0..255
};

const char* Describe(EditResult result);

// The square byte matrix of cell codes, addressed 1-based as (row, col).
//
// Cells lie row by row, so that the two rows that the edge tests read are
// contiguous. The matrix remembers whether it is known to be symmetric;
// while it is, an edit writes the mirror half only where a cell changes,
// which keeps the strided column writes off the hot path.
//
// The edit procedures follow the row-then-mirror step order of the cell
// code's bookkeeping exactly, also on matrices holding triangles, stale
// counts or an unsymmetric cell block.
class CellMatrix {
 public:
  CellMatrix() = default;
  explicit CellMatrix(int size);

  int size() const { return size_; }
  bool Contains(int vertex) const { return vertex >= 1 && vertex <= size_; }

  std::uint8_t operator()(int row, int col) const { return cells_[Index(row, col)]; }
  // Row `row` as a contiguous block: element c - 1 is cell (row, c).
  const std::uint8_t* Row(int row) const { return &cells_[Index(row, 1)]; }

  // Writes one cell as it stands, without any bookkeeping of counts.
  void Set(int row, int col, std::uint8_t code);
  // Every cell 0; the size stays.
  void Clear();

  // Removes the edge a-b when the cell holds exactly 1, otherwise adds it,
  // propagating the path counts. a == b changes nothing.
  EditResult ToggleEdge(int a, int b);
  // True when neither diagonal exceeds `double_degree` and neither row holds
  // a code above 2 off its own diagonal.
  bool EdgeFits(int a, int b, int double_degree) const;
  // True when an edge a-b could be added without any conflict.
  bool IsVacancy(int a, int b, int double_degree) const;
  // Recomputes every count and diagonal from the cells that hold exactly 1.
  EditResult RebuildPathCounts();
  EditResult SwapRows(int p, int q);
  EditResult SwapColumns(int p, int q);

  bool KnownSymmetric() const { return symmetric_; }
  // Compares the whole block with its mirror and remembers the answer.
  void RecheckSymmetry();

  // The cells column by column, as the matrix data file stores them.
  std::vector<std::uint8_t> ToColumnMajor() const;
  static CellMatrix FromColumnMajor(int size, const std::uint8_t* bytes);
  // The cells row by row, as RowMajorCells gives them.
  static CellMatrix FromRowMajor(int size, const std::uint8_t* bytes);

  // The whole block row by row (for comparisons in tests and tools).
  const std::vector<std::uint8_t>& RowMajorCells() const { return cells_; }
  bool operator==(const CellMatrix& other) const {
    return size_ == other.size_ && cells_ == other.cells_;
  }

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(col - 1);
  }
  std::uint8_t* MutableRow(int row) { return &cells_[Index(row, 1)]; }
  void Forget() {
    symmetric_ = false;
    pending_swap_p_ = pending_swap_q_ = 0;
  }
  // Keeps track of a row or column swap that leaves a symmetric matrix
  // unsymmetric until the same swap of the other kind undoes it.
  void NoteSwap(int p, int q, bool rows);

  int size_ = 0;
  std::vector<std::uint8_t> cells_;
  // Two rows of scratch for ToggleEdge, so that an edit allocates nothing.
  std::vector<std::uint8_t> scratch_;
  bool symmetric_ = true;
  // A swap of a symmetric matrix that the matching swap of the other kind
  // undoes: the pair, and whether rows were swapped first.
  int pending_swap_p_ = 0;
  int pending_swap_q_ = 0;
  bool pending_swap_rows_ = false;
};

}  // namespace kelvora
