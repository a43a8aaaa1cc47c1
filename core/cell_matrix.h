#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bit_rows.h"
#include "core/large_pages.h"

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
// contiguous. Beside the bytes, which stay the truth, the matrix keeps an
// index in step with every edit: per row a bit row of its edge cells
// (code 1) and of its path cells (code 2), the number of its cells coded 3
// or more, and the number of cell pairs that differ from their mirror. The
// edge tests answer from the bit rows in a few word operations; rows holding
// other codes fall back to the byte tests, so every answer is that of the
// bytes.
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
  // What EdgeFits(a, b) would answer right after ToggleEdge(a, b) on a cell
  // that is not an edge, worked out from rows a and b without changing the
  // matrix. False when (a, b) is an edge, a == b, a vertex lies outside
  // 1..N, or the edge cannot be placed (a code would leave 0..255).
  bool EdgeFitsOnceAdded(int a, int b, int double_degree) const;
  // Recomputes every count and diagonal from the cells that hold exactly 1.
  EditResult RebuildPathCounts();
  EditResult SwapRows(int p, int q);
  EditResult SwapColumns(int p, int q);

  // A number that changes with every edit of the cells. No two contents of
  // any matrix in the run share one (a copy shares its source's), so a
  // procedure that keeps what it read can tell whether the cells changed.
  std::uint64_t Revision() const { return revision_; }

  // Whether every cell equals its mirror, kept exact through every edit.
  bool KnownSymmetric() const { return unsymmetric_pairs_ == 0; }
  // Compares the whole block with its mirror (the index already knows; kept
  // for callers that want a fresh count).
  void RecheckSymmetry();

  // The index, for whole-row procedures. A bit row has BitBlocks() blocks;
  // the row's own diagonal is never set in it.
  std::size_t BitBlocks() const { return blocks_; }
  const BitBlock* BitRow(int row) const {
    return &bits_[static_cast<std::size_t>(row - 1) * blocks_];
  }
  // The diagonal codes, vertex v at element v - 1.
  const std::uint8_t* DiagonalCodes() const { return diagonal_.data(); }
  // Cells of the row off its diagonal coded 3 or more, and the odd ones of them.
  int CellsAboveTwo(int row) const { return facts_[static_cast<std::size_t>(row - 1)].above_two; }
  int OddCellsAboveTwo(int row) const {
    return facts_[static_cast<std::size_t>(row - 1)].odd_above_two;
  }
  // Some cell off the diagonal holds an odd code above 1 (an edge inside a
  // triangle, or a hand-made code).
  bool HasOddConflicts() const { return odd_cells_above_two_ != 0; }
  // No cell off the diagonal holds a code other than 0, 1 and 2.
  bool Clean() const { return cells_above_two_ == 0; }
  // True only when the matrix is clean, symmetric and every code exactly
  // what the edge cells give: 1 for an edge, 2 for each common neighbour,
  // twice the degree on the diagonal. Then the vacancies of a row are its
  // open cells outside the radius-3 ball of its vertex. False also when
  // that is not known: exactness is checked after a load, a rebuild, a
  // Set or a clear, and followed through the edits that keep it (removals,
  // additions on open cells, relabellings); an edit that may break it ends
  // the knowledge until the next check.
  bool KnownExact() const;

  // The cells column by column, as the matrix data file stores them.
  std::vector<std::uint8_t> ToColumnMajor() const;
  static CellMatrix FromColumnMajor(int size, const std::uint8_t* bytes);
  // The cells row by row, as RowMajorCells gives them.
  static CellMatrix FromRowMajor(int size, const std::uint8_t* bytes);

  // A flag per row (0-based), set when the row's bytes may have changed
  // since the last ForgetWrittenRows; a new matrix has every row set. The
  // undo history compares only these rows with its copy.
  const std::vector<std::uint8_t>& WrittenRows() const { return written_; }
  void ForgetWrittenRows() { std::fill(written_.begin(), written_.end(), std::uint8_t{0}); }

  // The whole block row by row (for comparisons in tests and tools).
  const std::vector<std::uint8_t>& RowMajorCells() const { return cells_.vector(); }
  bool operator==(const CellMatrix& other) const {
    return size_ == other.size_ && cells_.vector() == other.cells_.vector();
  }

 public:
  // The cells (a, a), (a, b), (b, a) and (b, b) of an edit.
  struct Corner {
    int aa, ab, ba, bb;
  };

 private:
  struct RowFacts {
    std::uint16_t above_two = 0;
    std::uint16_t odd_above_two = 0;
  };
  // What is known of KnownExact() beyond the counters.
  enum class Exactness : std::uint8_t { Exact, NotExact, Unknown };

  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(col - 1);
  }
  std::uint8_t* MutableRow(int row) { return &cells_[Index(row, 1)]; }
  BitBlock* MutableBitRow(std::size_t row_index) { return &bits_[row_index * blocks_]; }

  // Writes cell (r, c), 0-based, keeping the bit rows and code counts in
  // step; the caller keeps the symmetry count.
  void Write(std::size_t r, std::size_t c, std::uint8_t code);
  // The same for a cell off the diagonal whose code the caller knows.
  void WriteKnown(std::size_t r, std::size_t c, std::uint8_t old, std::uint8_t code);
  // Rebuilds the index of one row (0-based) from its bytes.
  void SummariseRow(std::size_t r);
  void RebuildIndex();
  // Pairs (r, c), r < c, whose cells differ.
  std::int64_t CountUnsymmetricPairs() const;
  bool VerifyCounts() const;
  bool IsVacancyByBytes(int a, int b) const;
  bool OnlyPathsMove(std::size_t ia, std::size_t ib, bool remove) const;
  void MovePaths(std::size_t ia, std::size_t ib, bool remove);
  void WriteCorner(std::size_t ia, std::size_t ib, const Corner& corner);
  bool ToggleSymmetric(std::size_t ia, std::size_t ib, bool remove);
  bool ToggleUnsymmetric(std::size_t ia, std::size_t ib, bool remove);
  // Gives the cells a revision number of their own.
  void NewRevision();
  // A mutation that is no relabelling: exactness must be worked out again.
  void Touched() {
    exactness_ = Exactness::Unknown;
    pending_swap_p_ = pending_swap_q_ = 0;
  }
  // Keeps track of a row or column swap that leaves an exact matrix
  // unsymmetric until the same swap of the other kind undoes it.
  void NoteSwap(int p, int q, bool rows);

  int size_ = 0;
  LargeBytes cells_;
  // Two rows of scratch for ToggleEdge, so that an edit allocates nothing.
  std::vector<std::uint8_t> scratch_;
  std::vector<std::uint32_t> changed_;  // columns an edit changes

  std::size_t blocks_ = 0;
  std::vector<BitBlock, LargePageAllocator<BitBlock>> bits_;  // blocks_ per row
  std::vector<RowFacts> facts_;
  std::vector<std::uint8_t> diagonal_;  // a copy of the diagonal, row by row
  std::int64_t cells_above_two_ = 0;
  std::int64_t odd_cells_above_two_ = 0;
  std::int64_t unsymmetric_pairs_ = 0;
  std::vector<std::uint8_t> written_;  // see WrittenRows

  std::uint64_t revision_ = 0;
  mutable Exactness exactness_ = Exactness::Exact;
  // A swap of an exact matrix that the matching swap of the other kind
  // undoes: the pair, and whether rows were swapped first.
  int pending_swap_p_ = 0;
  int pending_swap_q_ = 0;
  bool pending_swap_rows_ = false;
};

}  // namespace kelvora
