#include "permutation/permutation_placement.h"

#include <algorithm>
#include <cstring>

namespace kelvora {

namespace {

struct Target {
  int row;
  int col;
};

// The rows and columns of the vertices a placement edits, as they were
// before it, so that a refused placement leaves every byte as it found it.
// Taking the edges away again in the order they were added restores the
// matrix whenever its counts are exact; on a matrix with triangles or stale
// counts it may not, and the copy then puts back what differs.
class Snapshot {
 public:
  Snapshot(const CellMatrix& matrix, const std::vector<Target>& targets,
           std::vector<std::uint8_t>& storage)
      : storage_(storage), symmetric_(matrix.KnownSymmetric()) {
    for (const Target& target : targets) {
      for (int vertex : {target.row, target.col}) {
        if (std::find(vertices_.begin(), vertices_.end(), vertex) == vertices_.end())
          vertices_.push_back(vertex);
      }
    }
    const std::size_t n = static_cast<std::size_t>(matrix.size());
    // While the matrix is symmetric its columns are its rows.
    storage_.resize(vertices_.size() * n * (symmetric_ ? 1 : 2));
    std::uint8_t* out = storage_.data();
    for (int vertex : vertices_) {
      std::memcpy(out, matrix.Row(vertex), n);
      out += n;
    }
    if (symmetric_) return;
    for (int vertex : vertices_) {
      for (int x = 1; x <= matrix.size(); ++x) *out++ = matrix(x, vertex);
    }
  }

  void Restore(CellMatrix& matrix) const {
    const std::size_t n = static_cast<std::size_t>(matrix.size());
    bool rewritten = false;
    const std::uint8_t* rows = storage_.data();
    for (std::size_t k = 0; k < vertices_.size(); ++k) {
      const int vertex = vertices_[k];
      const std::uint8_t* saved = rows + k * n;
      if (std::memcmp(matrix.Row(vertex), saved, n) == 0) continue;
      for (int x = 1; x <= matrix.size(); ++x) {
        const std::uint8_t code = saved[static_cast<std::size_t>(x - 1)];
        if (matrix(vertex, x) != code) matrix.Set(vertex, x, code);
      }
      rewritten = true;
    }
    // Rows restored on a matrix still known symmetric restore the columns.
    if (!rewritten && symmetric_ && matrix.KnownSymmetric()) return;
    const std::uint8_t* columns = symmetric_ ? rows : rows + vertices_.size() * n;
    for (std::size_t k = 0; k < vertices_.size(); ++k) {
      const int vertex = vertices_[k];
      const std::uint8_t* saved = columns + k * n;
      for (int x = 1; x <= matrix.size(); ++x) {
        const std::uint8_t code = saved[static_cast<std::size_t>(x - 1)];
        if (matrix(x, vertex) != code) {
          matrix.Set(x, vertex, code);
          rewritten = true;
        }
      }
    }
    if (rewritten && symmetric_) matrix.RecheckSymmetry();
  }

 private:
  std::vector<std::uint8_t>& storage_;
  std::vector<int> vertices_;
  bool symmetric_;
};

bool Place(CellMatrix& matrix, int double_degree, const PermutationTable& table, int row_offset,
           int col_offset, int p, std::vector<std::uint8_t>& storage, RefusedEdits* refused) {
  if (p < 1 || p > table.Count()) return false;
  std::vector<Target> targets;
  targets.reserve(static_cast<std::size_t>(table.Length()));
  for (int i = 1; i <= table.Length(); ++i) {
    const Target target{row_offset + i, col_offset + table(p, i)};
    if (!matrix.Contains(target.row) || !matrix.Contains(target.col)) return false;
    targets.push_back(target);
  }
  for (const Target& target : targets) {
    if (matrix(target.row, target.col) != 0) return false;
  }
  const Snapshot snapshot(matrix, targets, storage);
  std::size_t toggled = 0;
  std::vector<bool> added(targets.size(), false);
  auto refuse = [&] {
    for (std::size_t k = 0; k < toggled; ++k) {
      if (added[k]) (void)matrix.ToggleEdge(targets[k].row, targets[k].col);
    }
    snapshot.Restore(matrix);
    return false;
  };
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const Target& target = targets[k];
    toggled = k + 1;
    // An edge this placement has just put there stays; toggling would take
    // it away again.
    if (matrix(target.row, target.col) != 1) {
      const EditResult result = matrix.ToggleEdge(target.row, target.col);
      if (result != EditResult::Done) {
        if (refused != nullptr) refused->Record(result, target.row, target.col);
        return refuse();
      }
      added[k] = true;
    }
    if (!matrix.EdgeFits(target.row, target.col, double_degree)) return refuse();
  }
  return true;
}

bool IsPermutationOfLength(const std::uint8_t* entries, int length) {
  std::vector<bool> seen(static_cast<std::size_t>(length) + 1, false);
  for (int i = 0; i < length; ++i) {
    const int entry = entries[i];
    if (entry < 1 || entry > length || seen[static_cast<std::size_t>(entry)]) return false;
    seen[static_cast<std::size_t>(entry)] = true;
  }
  return true;
}

// Whether rows u and w, from `begin` to `end`, would hold a code above 2
// once an edge between them is added: where one holds an edge and the other
// an edge or a path, or either holds a code above 2 already.
bool RowsConflict(const std::uint8_t* __restrict u, const std::uint8_t* __restrict w,
                  std::size_t begin, std::size_t end) {
  std::uint8_t bad = 0;
  for (std::size_t x = begin; x < end; ++x) {
    const std::uint8_t a = u[x];
    const std::uint8_t b = w[x];
    const std::uint8_t product = static_cast<std::uint8_t>(a * b - 1);
    bad |= static_cast<std::uint8_t>((a > 2) | (b > 2) | (product < 2));
  }
  return bad != 0;
}

// Whether a row holds a code that an added edge could push past 255.
bool HoldsTopCode(const std::uint8_t* row, std::size_t n) {
  std::uint8_t top = 0;
  for (std::size_t x = 0; x < n; ++x) top |= static_cast<std::uint8_t>(row[x] >= 254);
  return top != 0;
}

}  // namespace

bool PlacePermutation(CellMatrix& matrix, int double_degree, const PermutationTable& table,
                      int row_offset, int col_offset, int p, RefusedEdits* refused) {
  std::vector<std::uint8_t> storage;
  return Place(matrix, double_degree, table, row_offset, col_offset, p, storage, refused);
}

PermutationPlacer::PermutationPlacer(const PermutationTable& table) : table_(table) {
  proper_.resize(static_cast<std::size_t>(table_.Count()));
  for (int p = 1; p <= table_.Count(); ++p) {
    proper_[static_cast<std::size_t>(p - 1)] =
        IsPermutationOfLength(table_.Entries(p), table_.Length());
  }
}

int PermutationPlacer::PlaceFirstFitting(CellMatrix& matrix, int double_degree, int row_offset,
                                         int col_offset, RefusedEdits* refused) {
  const int count = table_.Count();
  const int length = table_.Length();
  const int n = matrix.size();
  std::vector<std::uint8_t> storage;
  const bool apart = row_offset + length <= col_offset || col_offset + length <= row_offset;
  const bool inside = row_offset >= 0 && col_offset >= 0 && row_offset + length <= n &&
                      col_offset + length <= n;
  if (length < 1 || !apart || !inside) {
    for (int p = 1; p <= count; ++p) {
      if (Place(matrix, double_degree, table_, row_offset, col_offset, p, storage, refused))
        return p;
    }
    return 0;
  }

  // The block's 2L vertices in ascending order, and the cells among them.
  matrix_ = &matrix;
  double_degree_ = double_degree;
  row_offset_ = row_offset;
  col_offset_ = col_offset;
  rows_first_ = row_offset < col_offset;
  const int width = 2 * length;
  const int first_offset = rows_first_ ? row_offset : col_offset;
  const int second_offset = rows_first_ ? col_offset : row_offset;
  auto vertex = [&](int k) {
    return k < length ? first_offset + 1 + k : second_offset + 1 + (k - length);
  };
  cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < width; ++y) {
      cells_[static_cast<std::size_t>(x * width + y)] = matrix(vertex(x), vertex(y));
    }
  }
  outside_.assign(static_cast<std::size_t>(length) * static_cast<std::size_t>(length), -1);
  top_code_.assign(static_cast<std::size_t>(width), -1);

  for (int p = 1; p <= count; ++p) {
    // A failed placement leaves the matrix as it was, so what was read
    // from it above stays true until one succeeds.
    if (proper_[static_cast<std::size_t>(p - 1)] && WouldPlace(p) == Outlook::Fails) continue;
    if (Place(matrix, double_degree, table_, row_offset, col_offset, p, storage, refused))
      return p;
  }
  return 0;
}

bool PermutationPlacer::OutsideConflict(int r, int c) {
  const int length = table_.Length();
  std::int8_t& known = outside_[static_cast<std::size_t>(r * length + c)];
  if (known < 0) {
    const std::uint8_t* u = matrix_->Row(row_offset_ + 1 + r);
    const std::uint8_t* w = matrix_->Row(col_offset_ + 1 + c);
    const std::size_t n = static_cast<std::size_t>(matrix_->size());
    const std::size_t low = static_cast<std::size_t>(std::min(row_offset_, col_offset_));
    const std::size_t high = static_cast<std::size_t>(std::max(row_offset_, col_offset_));
    const std::size_t l = static_cast<std::size_t>(length);
    known = RowsConflict(u, w, 0, low) || RowsConflict(u, w, low + l, high) ||
                    RowsConflict(u, w, high + l, n)
                ? 1
                : 0;
  }
  return known == 1;
}

bool PermutationPlacer::TopCode(int local) {
  std::int8_t& known = top_code_[static_cast<std::size_t>(local)];
  if (known < 0) {
    const int length = table_.Length();
    const int first_offset = rows_first_ ? row_offset_ : col_offset_;
    const int second_offset = rows_first_ ? col_offset_ : row_offset_;
    const int vertex = local < length ? first_offset + 1 + local : second_offset + 1 + local - length;
    known = HoldsTopCode(matrix_->Row(vertex), static_cast<std::size_t>(matrix_->size())) ? 1 : 0;
  }
  return known == 1;
}

PermutationPlacer::Outlook PermutationPlacer::WouldPlace(int p) {
  const int length = table_.Length();
  const int width = 2 * length;
  const std::uint8_t* entries = table_.Entries(p);
  auto row_local = [&](int r) { return rows_first_ ? r : length + r; };
  auto col_local = [&](int c) { return rows_first_ ? length + c : c; };
  const std::size_t w = static_cast<std::size_t>(width);
  for (int j = 0; j < length; ++j) {
    const std::size_t a = static_cast<std::size_t>(row_local(j));
    const std::size_t b = static_cast<std::size_t>(col_local(entries[j] - 1));
    if (cells_[a * w + b] != 0) return Outlook::Fails;
  }

  // The edges one by one on the cells among the block's vertices, step for
  // step as ToggleEdge adds an edge: outside them, rows that the later
  // edges read are not touched by the earlier ones.
  trial_ = cells_;
  std::uint8_t* v = trial_.data();
  for (int j = 0; j < length; ++j) {
    const std::size_t a = static_cast<std::size_t>(row_local(j));
    const std::size_t b = static_cast<std::size_t>(col_local(entries[j] - 1));
    std::uint8_t* row_a = v + a * w;
    std::uint8_t* row_b = v + b * w;
    row_a[b] = 1;
    row_b[a] = 1;
    for (std::size_t i = 0; i < w; ++i) {
      if (row_a[i] == 1) {
        if (row_b[i] > 253) return Outlook::Unsure;  // the edit may be refused
        row_b[i] = static_cast<std::uint8_t>(row_b[i] + 2);
      }
      if (row_b[i] == 1) {
        if (row_a[i] > 253) return Outlook::Unsure;
        row_a[i] = static_cast<std::uint8_t>(row_a[i] + 2);
      }
      v[i * w + b] = row_b[i];
      v[i * w + a] = row_a[i];
    }
    // Outside those cells the edit is refused only where a row holds 254
    // or 255; the placement that would note the refusal is left to decide.
    if (TopCode(static_cast<int>(a)) || TopCode(static_cast<int>(b))) return Outlook::Unsure;
    if (row_b[b] > double_degree_ || row_a[a] > double_degree_) return Outlook::Fails;
    for (std::size_t i = 0; i < w; ++i) {
      if ((i != a && row_a[i] > 2) || (i != b && row_b[i] > 2)) return Outlook::Fails;
    }
    if (OutsideConflict(j, entries[j] - 1)) return Outlook::Fails;
  }
  return Outlook::Fits;
}

}  // namespace kelvora
