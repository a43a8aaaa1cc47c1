#include "analysis/gauss.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace kelvora {

namespace {

constexpr double kPivotSearch = 0.001;
constexpr double kFailure = 0.0001;

// Columns per block of the outer loop; the host yields after each. The
// trailing update of a block is one matrix product of this depth.
constexpr int kBlock = 256;
// Blocks are factored recursively down to strips of this width, which the
// column procedures reduce one column at a time.
constexpr int kStrip = 8;
// The relative rounding error of one operation on doubles.
constexpr double kRoundingUnit = std::numeric_limits<double>::epsilon();

double* Column(RealMatrix& gauss, int col) {
  return gauss.Values.data() +
         static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(gauss.Rows);
}

}  // namespace

void SwapGaussRows(RealMatrix& gauss, int p, int q, int first_col, int last_col) {
  if (p == q) return;
  for (int c = first_col; c <= last_col; ++c) std::swap(gauss(p, c), gauss(q, c));
}

void EliminateBelow(RealMatrix& gauss, int j, int last_col, bool keep_factors) {
  const int n = gauss.Rows;
  double* __restrict column_j = Column(gauss, j);
  const double pivot = column_j[j - 1];
  for (int i = j; i < n; ++i) column_j[i] = column_j[i] / pivot;
  for (int c = j + 1; c <= last_col; ++c) {
    double* __restrict column_c = Column(gauss, c);
    const double above = column_c[j - 1];
    for (int i = j; i < n; ++i) column_c[i] -= column_j[i] * above;
  }
  if (!keep_factors) std::fill(column_j + j, column_j + n, 0.0);
}

namespace {

// A blocked, recursive elimination in the manner of a right-looking LU
// factorisation. Indices are 0-based here. While a block is worked on, the
// factors of its eliminated columns stay below the diagonal and the row
// exchanges are remembered; the columns to the right receive them later,
// all at once, as a triangular solve and a matrix product. The pivot rule
// looks at one column at a time, and every column is brought fully up to
// date before its pivot is chosen, so the pivots are those of the plain
// column-by-column elimination (up to rounding in the last bits).
class BlockedReduction {
 public:
  explicit BlockedReduction(RealMatrix& gauss)
      : gauss_(gauss),
        a_(gauss.Values.data()),
        n_(gauss.Rows),
        pivot_row_(static_cast<std::size_t>(n_)) {
    for (int k = 0; k < n_; ++k) pivot_row_[static_cast<std::size_t>(k)] = k;
  }

  GaussOutcome Run(Host& host) {
    GaussOutcome outcome;
    host.SetProgressMaximum(std::max(0, n_ - 1));
    for (int begin = 0; begin < n_ - 1;) {
      const int end = std::min(n_ - 1, begin + kBlock);
      const int stop = Factor(begin, end, outcome.Determinant);
      // Columns right of the block, up to and including the last one.
      Update(begin, stop, end, n_);
      // The factors of earlier blocks follow their rows.
      ApplyExchanges(begin, stop, 0, begin);
      if (stop < end) {
        ClearFactors(0, stop);
        outcome.FailedColumn = stop + 1;
        return outcome;
      }
      begin = end;
      host.SetProgressValue(end);
      if (!host.Yield()) {
        ClearFactors(0, end);
        outcome.Stopped = true;
        return outcome;
      }
    }
    if (n_ > 0) outcome.Determinant.Multiply(LastPivot());
    ClearFactors(0, std::max(0, n_ - 1));
    outcome.Completed = true;
    return outcome;
  }

 private:
  // The last diagonal entry, taken as it is unless it lies within the
  // rounding error of its own computation: G(n, n) less the products of the
  // factors of row n with column n. A singular matrix then gives exactly 0,
  // as plain elimination gives it on two equal rows, instead of rounding
  // noise multiplied by every other pivot. A true pivot that small could not
  // be told from the noise: its computed value would carry no correct digit.
  double LastPivot() {
    const int last = n_ - 1;
    double magnitude = 1.0;  // the entry of the 0/1 matrix itself, at most 1
    for (int k = 0; k < last; ++k) magnitude += std::fabs(At(last, k) * At(k, last));
    const double bound = kRoundingUnit * n_ * magnitude;
    const double pivot = At(last, last);
    return std::fabs(pivot) <= bound ? 0.0 : pivot;
  }

  double& At(int row, int col) {
    return a_[static_cast<std::size_t>(col) * static_cast<std::size_t>(n_) +
              static_cast<std::size_t>(row)];
  }

  // The row exchanges of the pivots first..last-1, applied in order to the
  // columns [col_begin, col_end), a strip of columns at a time.
  void ApplyExchanges(int first, int last, int col_begin, int col_end) {
    constexpr int kWidth = 64;
    for (int c0 = col_begin; c0 < col_end; c0 += kWidth) {
      const int c1 = std::min(col_end, c0 + kWidth);
      for (int k = first; k < last; ++k) {
        const int p = pivot_row_[static_cast<std::size_t>(k)];
        if (p != k) SwapGaussRows(gauss_, k + 1, p + 1, c0 + 1, c1);
      }
    }
  }

  // Brings the columns [col_begin, col_end), already up to date with every
  // elimination before `first`, up to date with the eliminations
  // first..last-1 as well.
  void Update(int first, int last, int col_begin, int col_end) {
    if (last <= first || col_end <= col_begin) return;
    ApplyExchanges(first, last, col_begin, col_end);
    const int depth = last - first;
    const int width = col_end - col_begin;
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, depth, width, 1.0,
                &At(first, first), n_, &At(first, col_begin), n_);
    if (last < n_) {
      cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n_ - last, width, depth, -1.0,
                  &At(last, first), n_, &At(first, col_begin), n_, 1.0, &At(last, col_begin), n_);
    }
  }

  // Eliminates the columns [begin, end) over the rows begin..n-1, updating
  // only these columns. Returns the column that has no usable pivot, or
  // `end`; after a failure the columns of the range right of it are up to
  // date with the eliminations before it.
  int Factor(int begin, int end, ScaledProduct& determinant) {
    if (end - begin <= kStrip) return FactorStrip(begin, end, determinant);
    const int middle = begin + (end - begin) / 2;
    int stop = Factor(begin, middle, determinant);
    if (stop < middle) {
      Update(begin, stop, middle, end);
      return stop;
    }
    Update(begin, middle, middle, end);
    stop = Factor(middle, end, determinant);
    // The right half's exchanges move the left half's factors too.
    ApplyExchanges(middle, stop, begin, middle);
    return stop;
  }

  int FactorStrip(int begin, int end, ScaledProduct& determinant) {
    for (int j = begin; j < end; ++j) {
      const double* column = &At(0, j);
      if (std::fabs(column[j]) < kPivotSearch) {
        for (int f = j + 1; f < n_; ++f) {
          if (std::fabs(column[f]) > kPivotSearch) {
            SwapGaussRows(gauss_, j + 1, f + 1, begin + 1, end);
            pivot_row_[static_cast<std::size_t>(j)] = f;
            break;
          }
        }
      }
      if (std::fabs(column[j]) < kFailure) return j;
      EliminateBelow(gauss_, j + 1, end, /*keep_factors=*/true);
      determinant.Multiply(column[j]);
    }
    return end;
  }

  // Zeros the factors below the diagonal of the columns [begin, end).
  void ClearFactors(int begin, int end) {
    for (int j = begin; j < end; ++j) {
      double* column = &At(0, j);
      std::fill(column + j + 1, column + n_, 0.0);
    }
  }

  RealMatrix& gauss_;
  double* a_;
  int n_;
  std::vector<int> pivot_row_;
};

}  // namespace

GaussOutcome ReduceGaussMatrix(RealMatrix& gauss, Host& host) {
  return BlockedReduction(gauss).Run(host);
}

void FillGaussMatrix(const CellMatrix& matrix, RealMatrix& gauss) {
  const int n = matrix.size();
  const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  // Give back a block too small to reuse before taking the new one, so
  // that the two never coexist; a block large enough is overwritten whole.
  if (gauss.Values.capacity() < cells) std::vector<double>().swap(gauss.Values);
  gauss.Values.resize(cells);
  gauss.Rows = n;
  gauss.Cols = n;
  double* values = gauss.Values.data();
  if (matrix.KnownSymmetric()) {
    // Column c of a symmetric matrix is its row c: one contiguous pass.
    for (int c = 1; c <= n; ++c) {
      const std::uint8_t* row = matrix.Row(c);
      double* column = values + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n);
      for (int r = 0; r < n; ++r) column[r] = row[r] == 1 ? 1.0 : 0.0;
    }
    return;
  }
  constexpr int kTile = 64;
  for (int c0 = 0; c0 < n; c0 += kTile) {
    for (int r0 = 0; r0 < n; r0 += kTile) {
      for (int c = c0; c < std::min(n, c0 + kTile); ++c) {
        double* column = values + static_cast<std::size_t>(c) * static_cast<std::size_t>(n);
        for (int r = r0; r < std::min(n, r0 + kTile); ++r) {
          column[r] = matrix(r + 1, c + 1) == 1 ? 1.0 : 0.0;
        }
      }
    }
  }
}

std::string DeterminantText(const ScaledProduct& determinant) {
  return "Determinant = " + FormatGeneralScaled(determinant.Mantissa(), determinant.Exponent());
}

Status GaussReduction(GraphState& state, Host& host) {
  std::string text;
  {
    LongProcedureGuard guard(state, "Gauss reduction");
    if (!guard.acquired()) return guard.Refusal();
    FillGaussMatrix(state.Matrix, state.GaussMatrix);
    const GaussOutcome outcome = ReduceGaussMatrix(state.GaussMatrix, host);
    host.SetProgressValue(0);
    if (outcome.Stopped) return Status::Ok();
    text = outcome.Completed ? DeterminantText(outcome.Determinant)
                             : "Failure in column " + std::to_string(outcome.FailedColumn);
  }
  host.ShowMessage(text, "", MessageIcon::None, MessageButtons::Ok);
  return Status::Ok();
}

}  // namespace kelvora
