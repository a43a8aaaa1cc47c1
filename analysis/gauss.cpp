#include "analysis/gauss.h"

#include <cblas.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cmath>
#include <cstddef>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/exact_determinant.h"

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
// The updates of the columns right of a block run in tiles of this many
// columns, each tile on one thread with the BLAS itself single-threaded:
// the tiles do not depend on the number of threads, so neither does any
// digit of the result.
constexpr int kColumnTile = 128;
// The narrow updates inside a block run in tiles of this many rows.
constexpr int kRowTile = 512;
// The relative rounding error of one operation on doubles.
constexpr double kRoundingUnit = std::numeric_limits<double>::epsilon();
// The exact determinant is computed when its work, in multiply-adds, stays
// within this (about a third of a second on one core, much less on
// several; the limit does not depend on the thread count, so neither does
// the text).
constexpr double kExactWorkBudget = 1.2e9;

// Threads that live for one reduction and run batches of tasks: task(0..
// count-1), each task on one thread, the caller taking part. Which thread
// runs a task never changes what the task computes.
class TaskPool {
 public:
  explicit TaskPool(int threads) {
    for (int t = 1; t < threads; ++t) helpers_.emplace_back([this] { Serve(); });
  }
  ~TaskPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
  }
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void Run(int count, const std::function<void(int)>& task) {
    if (helpers_.empty() || count <= 1) {
      for (int k = 0; k < count; ++k) task(k);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task_ = &task;
      count_ = count;
      next_ = 0;
      unfinished_ = count;
      ++batch_;
    }
    wake_.notify_all();
    Work();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return unfinished_ == 0; });
    task_ = nullptr;
  }

 private:
  // Takes tasks of the current batch until none is left.
  void Work() {
    for (;;) {
      const std::function<void(int)>* task = nullptr;
      int k = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (task_ == nullptr || next_ >= count_) return;
        task = task_;
        k = next_++;
      }
      (*task)(k);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--unfinished_ == 0) done_.notify_all();
    }
  }

  void Serve() {
    long long seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return ending_ || batch_ != seen; });
        if (ending_) return;
        seen = batch_;
      }
      Work();
    }
  }

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0;
  int next_ = 0;
  int unfinished_ = 0;
  long long batch_ = 0;
  bool ending_ = false;
};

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
  BlockedReduction(RealMatrix& gauss, int threads)
      : gauss_(gauss),
        a_(gauss.Values.data()),
        n_(gauss.Rows),
        pool_(std::max(1, threads)),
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
      UpdateInTiles(begin, stop, end, n_);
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
    outcome.DeterminantError =
        outcome.Determinant.Mantissa() == 0.0 ? 0.0 : RelativeErrorBound();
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
  // The rows below the block go in tiles of kRowTile rows on several
  // threads when `row_tiles` (the narrow updates inside a block).
  void Update(int first, int last, int col_begin, int col_end, bool row_tiles = false) {
    if (last <= first || col_end <= col_begin) return;
    ApplyExchanges(first, last, col_begin, col_end);
    const int depth = last - first;
    const int width = col_end - col_begin;
    cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, depth, width, 1.0,
                &At(first, first), n_, &At(first, col_begin), n_);
    if (last >= n_) return;
    auto product = [&](int row_begin, int row_end) {
      cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, row_end - row_begin, width, depth,
                  -1.0, &At(row_begin, first), n_, &At(first, col_begin), n_, 1.0,
                  &At(row_begin, col_begin), n_);
    };
    if (!row_tiles) {
      product(last, n_);
      return;
    }
    const int tiles = (n_ - last + kRowTile - 1) / kRowTile;
    pool_.Run(tiles, [&](int tile) {
      const int from = last + tile * kRowTile;
      product(from, std::min(n_, from + kRowTile));
    });
  }

  // Update() of the columns [col_begin, col_end), tile by tile.
  void UpdateInTiles(int first, int last, int col_begin, int col_end) {
    const int tiles = (col_end - col_begin + kColumnTile - 1) / kColumnTile;
    pool_.Run(tiles, [&](int tile) {
      const int from = col_begin + tile * kColumnTile;
      Update(first, last, from, std::min(col_end, from + kColumnTile));
    });
  }

  // A bound on the relative error of the product of the pivots, from the
  // factors in place (P A = L U, L unit lower triangular below the
  // diagonal, U on and above it). The computed factors are exact for a
  // perturbed matrix, L U = P A + E with |E| <= g |L| |U| entrywise,
  // g = 3 n u, so det(P A) = det(L U) det(I - (L U)^-1 E), and
  // |det(I - F) - 1| <= (1 + ||F||)^n - 1 for ||F|| <= ||(L U)^-1|| g
  // |||L| |U|||, in the 1-norm. ||(L U)^-1|| is estimated (the estimate,
  // a lower bound that is rarely off by more than a factor of three, is
  // taken three times as a margin); the rounding of the n products of
  // the pivots adds (1 + u)^n - 1. Infinity when nothing can be said.
  double RelativeErrorBound() {
    const int n = n_;
    if (n == 0) return 0.0;
    // Column sums of |L|, then the largest column sum of |L| |U|.
    std::vector<double> column_sums(static_cast<std::size_t>(n), 1.0);
    for (int k = 0; k < n; ++k) {
      const double* column = &At(0, k);
      double sum = 1.0;
      for (int i = k + 1; i < n; ++i) sum += std::fabs(column[i]);
      column_sums[static_cast<std::size_t>(k)] = sum;
    }
    double product_norm = 0.0;
    for (int j = 0; j < n; ++j) {
      const double* column = &At(0, j);
      double sum = 0.0;
      for (int k = 0; k <= j; ++k) {
        sum += column_sums[static_cast<std::size_t>(k)] * std::fabs(column[k]);
      }
      product_norm = std::max(product_norm, sum);
    }
    const double g = 3.0 * n * kRoundingUnit;
    // Column n of (L U)^-1 is U^-1 e_n: its norm bounds the inverse's from
    // below, and often shows at once that no digit can be guaranteed.
    std::vector<double> last(static_cast<std::size_t>(n), 0.0);
    last.back() = 1.0;
    cblas_dtrsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, n, a_, n, last.data(), 1);
    double lower = 0.0;
    for (double v : last) lower += std::fabs(v);
    const auto hopeless = [&](double inverse) {
      const double f = inverse * g * product_norm;
      return !std::isfinite(f) || f >= 1.0 || n * std::log1p(f) >= std::log(2.0);
    };
    if (hopeless(3.0 * lower)) return std::numeric_limits<double>::infinity();
    const double inverse_norm = 3.0 * std::max(lower, InverseNormEstimate());
    const double f = inverse_norm * g * product_norm;
    if (!std::isfinite(f) || f >= 1.0) return std::numeric_limits<double>::infinity();
    const double factors = std::expm1(n * std::log1p(f));
    const double products = std::expm1(n * std::log1p(kRoundingUnit));
    // A little more for the rounding of this computation itself.
    return (factors + products + factors * products) * (1.0 + 1e-6) + 4 * kRoundingUnit;
  }

  // Solves L U x = b (or (L U)^T x = b) in place.
  void Solve(std::vector<double>& x, bool transposed) {
    if (!transposed) {
      cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasUnit, n_, a_, n_, x.data(), 1);
      cblas_dtrsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, n_, a_, n_, x.data(), 1);
    } else {
      cblas_dtrsv(CblasColMajor, CblasUpper, CblasTrans, CblasNonUnit, n_, a_, n_, x.data(), 1);
      cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasUnit, n_, a_, n_, x.data(), 1);
    }
  }

  // Hager's estimate of ||(L U)^-1|| in the 1-norm, with Higham's extra
  // test vector.
  double InverseNormEstimate() {
    const int n = n_;
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> x(size, 1.0 / n);
    std::vector<double> y(size);
    double estimate = 0.0;
    int last_index = -1;
    for (int step = 0; step < 5; ++step) {
      y = x;
      Solve(y, false);
      double norm = 0.0;
      for (double v : y) norm += std::fabs(v);
      if (!std::isfinite(norm)) return std::numeric_limits<double>::infinity();
      if (step > 0 && norm <= estimate) break;
      estimate = norm;
      for (std::size_t i = 0; i < size; ++i) y[i] = y[i] >= 0.0 ? 1.0 : -1.0;
      Solve(y, true);
      int index = 0;
      double largest = -1.0;
      double dot = 0.0;
      for (int i = 0; i < n; ++i) {
        const double v = std::fabs(y[static_cast<std::size_t>(i)]);
        if (v > largest) {
          largest = v;
          index = i;
        }
        dot += y[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
      }
      if (step > 0 && (largest <= dot || index == last_index)) break;
      last_index = index;
      std::fill(x.begin(), x.end(), 0.0);
      x[static_cast<std::size_t>(index)] = 1.0;
    }
    for (int i = 0; i < n; ++i) {
      x[static_cast<std::size_t>(i)] =
          (i % 2 == 0 ? 1.0 : -1.0) * (1.0 + (n > 1 ? static_cast<double>(i) / (n - 1) : 0.0));
    }
    Solve(x, false);
    double alternative = 0.0;
    for (double v : x) alternative += std::fabs(v);
    alternative *= 2.0 / (3.0 * n);
    if (!std::isfinite(alternative)) return std::numeric_limits<double>::infinity();
    return std::max(estimate, alternative);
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
      Update(begin, stop, middle, end, /*row_tiles=*/true);
      return stop;
    }
    Update(begin, middle, middle, end, /*row_tiles=*/true);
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
  TaskPool pool_;
  std::vector<int> pivot_row_;
};

}  // namespace

int DefaultGaussThreads() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

GaussOutcome ReduceGaussMatrix(RealMatrix& gauss, Host& host, int threads) {
  // The BLAS works single-threaded inside each tile: its own threads would
  // split the sums differently for every thread count.
  openblas_set_num_threads(1);
  return BlockedReduction(gauss, threads).Run(host);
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

std::string DeterminantText(const ScaledProduct& determinant, double relative_error) {
  const double mantissa = determinant.Mantissa();
  const long long exponent = determinant.Exponent();
  if (mantissa == 0.0 || !std::isfinite(mantissa)) return DeterminantText(std::string("0"));
  const double error = std::isnan(relative_error) ? 1.0 : std::fabs(relative_error);
  if (error == 0.0) return "Determinant = " + FormatGeneralScaled(mantissa, exponent);
  // The true value lies in [low, high]; a digit is shown only where every
  // value of the range rounds the same way.
  const double low = std::fabs(mantissa) * std::max(0.0, 1.0 - error);
  const double high = std::fabs(mantissa) * (1.0 + error);
  if (low > 0.0 && std::isfinite(high)) {
    for (int digits = 15; digits >= 1; --digits) {
      const DecimalNumber rounded = RoundToSignificant(low, exponent, digits);
      if (rounded == RoundToSignificant(high, exponent, digits)) {
        return "Determinant = " + FormatGeneralDecimal(rounded);
      }
    }
  }
  // Not even the first digit is certain: the leading digit as computed.
  return "Determinant = " + FormatGeneralScaled(mantissa, exponent, LocaleDecimalSeparator(), 1);
}

std::string DeterminantText(const std::string& absolute_decimal) {
  return "Determinant = " + FormatGeneralDecimal(RoundIntegerToSignificant(absolute_decimal, 15));
}

std::optional<std::string> QuickExactDeterminant(const CellMatrix& matrix,
                                                 const GaussOutcome& outcome, int threads) {
  const std::optional<double> hadamard = HadamardBoundLog2(matrix);
  if (!hadamard) return std::string("0");  // a vertex without edges
  const int n = matrix.size();
  int primes = PrimesForBits(*hadamard);
  // A small value, known well enough from the elimination, needs fewer
  // primes; the result is then checked against the elimination's range.
  const bool estimated = outcome.Completed && outcome.DeterminantError < 1e-3 &&
                         outcome.Determinant.Mantissa() != 0.0;
  double estimate_log2 = 0.0;
  if (estimated) {
    estimate_log2 = std::log2(std::fabs(outcome.Determinant.Mantissa())) +
                    static_cast<double>(outcome.Determinant.Exponent());
    // Sixteen bits of margin above the range.
    primes = std::min(primes, PrimesForBits(estimate_log2 + 16.0));
  }
  if (ExactDeterminantWork(n, primes) > kExactWorkBudget) return std::nullopt;
  std::string digits = AbsoluteDeterminantDecimal(matrix, primes, threads);
  if (primes < PrimesForBits(*hadamard)) {
    // Trust it only when it lies within the elimination's range.
    const std::size_t head = std::min<std::size_t>(digits.size(), 15);
    const double digits_log10 =
        std::log10(std::stod(digits.substr(0, head))) + static_cast<double>(digits.size() - head);
    const double digits_log2 = digits_log10 * std::log2(10.0);
    if (digits == "0" || std::fabs(digits_log2 - estimate_log2) > 0.01) return std::nullopt;
  }
  return digits;
}

Status GaussReduction(GraphState& state, Host& host, int threads) {
  std::string text;
  {
    LongProcedureGuard guard(state, "Gauss reduction");
    if (!guard.acquired()) return guard.Refusal();
    FillGaussMatrix(state.Matrix, state.GaussMatrix);
    const GaussOutcome outcome = ReduceGaussMatrix(state.GaussMatrix, host, threads);
    host.SetProgressValue(0);
    if (outcome.Stopped) return Status::Ok();
    if (!outcome.Completed) {
      text = "Failure in column " + std::to_string(outcome.FailedColumn);
    } else if (const std::optional<std::string> exact =
                   QuickExactDeterminant(state.Matrix, outcome, threads)) {
      text = DeterminantText(*exact);
    } else {
      text = DeterminantText(outcome.Determinant, outcome.DeterminantError);
    }
  }
  host.ShowMessage(text, "", MessageIcon::None, MessageButtons::Ok);
  return Status::Ok();
}

}  // namespace kelvora
