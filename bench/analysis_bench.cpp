#include <benchmark/benchmark.h>
#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/arrange.h"
#include "analysis/exact_determinant.h"
#include "analysis/gauss.h"
#include "analysis/verify.h"
#include "bench/bench_graphs.h"
#include "core/graph_state.h"

extern "C" void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv,
                        int* info);

namespace kelvora {
namespace {

constexpr int kN = bench::kBenchSize;
constexpr int kDegree = bench::kBenchDegree;

const CellMatrix& Dense() { return bench::DenseMatrix3250(); }

GraphState DenseState() {
  GraphState state;
  Host host;
  (void)InstallMatrix(state, host, Dense(), 2 * kDegree);
  return state;
}

// The 0/1 adjacency matrix column by column, as LAPACK takes it.
std::vector<double> DenseAdjacency() {
  std::vector<double> values(static_cast<std::size_t>(kN) * kN, 0.0);
  for (int r = 1; r <= kN; ++r) {
    for (int c = 1; c <= kN; ++c) {
      if (Dense()(r, c) == 1) values[static_cast<std::size_t>(c - 1) * kN + (r - 1)] = 1.0;
    }
  }
  return values;
}

// Kilobytes from a line of /proc/self/status such as "VmHWM:  1234 kB".
long StatusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, length, key) == 0) return std::stol(line.substr(length + 1));
  }
  return -1;
}

// Measures how far the resident set rises above where it stood while `run`
// runs: the peak is reset first (clear_refs 5), so earlier peaks do not hide it.
template <typename Run>
double PeakRiseBytes(Run run) {
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  const long before = StatusKilobytes("VmRSS:");
  run();
  const long peak = StatusKilobytes("VmHWM:");
  return 1024.0 * static_cast<double>(peak - before);
}

class QuietHost : public Host {
 public:
  MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageIcon,
                            MessageButtons) override {
    last = text;
    return MessageAnswer::Ok;
  }
  std::string last;
};

// The whole Tools menu command on range(0) threads: fill GaussMatrix from
// the cells, reduce, bound the error, format the determinant.
void BM_GaussReduction(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  GraphState graph = DenseState();
  QuietHost host;
  // One untimed run first, so that the pages of GaussMatrix are in place,
  // as those of the LAPACK side are.
  (void)GaussReduction(graph, host, threads);
  for (auto _ : state) {
    (void)GaussReduction(graph, host, threads);
    benchmark::DoNotOptimize(graph.GaussMatrix.Values.data());
  }
  state.SetLabel(host.last);
}

// LAPACK's LU factorisation of the same matrix with the same threads (the
// copy of the matrix into place is not timed).
void BM_LapackDgetrf(benchmark::State& state) {
  openblas_set_num_threads(static_cast<int>(state.range(0)));
  const std::vector<double> adjacency = DenseAdjacency();
  std::vector<double> work(adjacency.size());
  std::vector<int> pivots(kN);
  const int n = kN;
  int info = 0;
  for (auto _ : state) {
    state.PauseTiming();
    work = adjacency;
    state.ResumeTiming();
    dgetrf_(&n, &n, work.data(), &n, pivots.data(), &info);
    benchmark::DoNotOptimize(work.data());
  }
  if (info != 0) state.SkipWithError("dgetrf found the matrix singular");
}

// Peak memory above the resting process, in units of the N^2 doubles of
// GaussMatrix, for one run of each from a released GaussMatrix.
void BM_GaussPeakMemory(benchmark::State& state) {
  openblas_set_num_threads(static_cast<int>(state.range(0)));
  const double matrix_bytes = 8.0 * kN * kN;
  double gauss_peak = 0;
  double lapack_peak = 0;
  for (auto _ : state) {
    GraphState graph = DenseState();
    QuietHost host;
    gauss_peak = PeakRiseBytes(
        [&] { (void)GaussReduction(graph, host, static_cast<int>(state.range(0))); });
    graph.GaussMatrix = RealMatrix();
    lapack_peak = PeakRiseBytes([] {
      std::vector<double> work = DenseAdjacency();
      std::vector<int> pivots(kN);
      const int n = kN;
      int info = 0;
      dgetrf_(&n, &n, work.data(), &n, pivots.data(), &info);
      benchmark::DoNotOptimize(work.data());
    });
  }
  state.counters["gauss_peak_MB"] = gauss_peak / 1e6;
  state.counters["gauss_peak_per_matrix"] = gauss_peak / matrix_bytes;
  state.counters["dgetrf_peak_MB"] = lapack_peak / 1e6;
  state.counters["dgetrf_peak_per_matrix"] = lapack_peak / matrix_bytes;
}

// The exact determinant of a dense matrix of range(0) vertices and degree
// about 2 * sqrt(N), with the primes Hadamard's bound asks for, on range(1)
// threads. The counter shows the work, in multiply-adds, that the
// reduction compares with its budget.
void BM_ExactDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const CellMatrix matrix = bench::RandomDenseMatrix(n, static_cast<int>(std::sqrt(n - 1.0)), 5);
  const int primes = PrimesForBits(HadamardBoundLog2(matrix).value_or(0.0));
  std::string digits;
  for (auto _ : state) digits = AbsoluteDeterminantDecimal(matrix, primes, threads);
  state.counters["primes"] = primes;
  state.counters["work"] = ExactDeterminantWork(n, primes);
  state.SetLabel(std::to_string(digits.size()) + " digits");
}

void BM_VerifyMatrix(benchmark::State& state) {
  GraphState graph = DenseState();
  QuietHost host;
  for (auto _ : state) VerifyMatrix(graph, host);
  state.SetLabel(host.last.substr(host.last.rfind('\r') + 1));
}

void BM_ArrangeMatrix(benchmark::State& state) {
  GraphState graph = DenseState();
  for (auto _ : state) {
    state.PauseTiming();
    graph.Matrix = Dense();
    state.ResumeTiming();
    (void)ArrangeMatrix(graph);
    benchmark::DoNotOptimize(graph.Matrix.RowMajorCells().data());
  }
}

// Thread counts for both sides of the comparison: one, four, and every
// hardware thread (OpenBLAS's own default).
void ThreadCounts(benchmark::internal::Benchmark* benchmark) {
  const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  benchmark->Arg(1);
  if (all >= 4) benchmark->Arg(4);
  if (all != 1 && all != 4) benchmark->Arg(all);
}

// The memory first, in a process that has not used OpenBLAS yet, so that
// the rise includes its buffers. Then the times.
BENCHMARK(BM_GaussPeakMemory)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GaussReduction)
    ->Apply(ThreadCounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_LapackDgetrf)
    ->Apply(ThreadCounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_ExactDeterminant)
    ->ArgsProduct({{50, 122, 200, 300, 400, 500}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_VerifyMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangeMatrix)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kelvora
