/*
 * Times cell tests, edge toggles, the path count rebuild and matrix file access at 3250 vertices.
 * Two shared matrices serve as ground, a random dense one and a greedy completion, each built once
 * on first use. Benchmarks that only read take them by reference, while those that change cells
 * work on a copy, so that one benchmark cannot disturb the next. Fixed seeds make the chosen cells
 * repeat from run to run.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "bench/bench_graphs.h"
#include "core/graph_state.h"
#include "core/matrix_files.h"

namespace kelvora {
namespace {

constexpr int kN = bench::kBenchSize;
constexpr int kDegree = bench::kBenchDegree;

const CellMatrix& Dense() { return bench::DenseMatrix3250(); }

void BM_IsVacancy(benchmark::State& state) {
  const CellMatrix& matrix = Dense();
  std::mt19937 random(2);
  std::uniform_int_distribution<int> vertex(1, kN);
  // Open cells scan the whole rows; use only those, the worst case.
  std::vector<std::pair<int, int>> open;
  while (open.size() < 4096) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (a != b && matrix(a, b) == 0) open.emplace_back(a, b);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask needs a list of exactly 4096 pairs, a power of two: index 4095 is followed by 0
    // without a division in the timed loop.
    const auto [a, b] = open[i++ & 4095];
    // A limit of 10000 is above the 3249 neighbours a vertex can have here, so it cannot cut the
    // test short.
    benchmark::DoNotOptimize(matrix.IsVacancy(a, b, 10000));
  }
}
BENCHMARK(BM_IsVacancy);

void BM_EdgeFits(benchmark::State& state) {
  const CellMatrix& matrix = Dense();
  int a = 1;
  for (auto _ : state) {
    // The pairs run along the antidiagonal: (1, 3250), (2, 3249) and so on. As 3251 is odd, a
    // vertex is never paired with itself.
    benchmark::DoNotOptimize(matrix.EdgeFits(a, kN + 1 - a, 10000));
    // Steps through 1..3250 and wraps, 3250 % 3250 + 1 being 1.
    a = a % kN + 1;
  }
}
BENCHMARK(BM_EdgeFits);

// The same tests on an exact matrix: the greedy completion of the empty
// matrix, clean and with exact counts (the fills' usual ground).
const CellMatrix& Exact() {
  // The first caller pays for the build, so the benchmarks call this before their timed loop.
  static const CellMatrix matrix = [] {
    CellMatrix m(kN);
    // Only cells above the diagonal are visited, and each added edge affects the later tests, so
    // the visiting order determines the resulting matrix.
    for (int i = 1; i <= kN; ++i)
      for (int j = i + 1; j <= kN; ++j)
        if (m.IsVacancy(i, j, 2 * kDegree)) (void)m.ToggleEdge(i, j);
    return m;
  }();
  return matrix;
}

std::vector<std::pair<int, int>> OpenCells(const CellMatrix& matrix, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> vertex(1, kN);
  std::vector<std::pair<int, int>> open;
  // Draws until 4096 open cells are found, repeats allowed; a matrix without open cells would keep
  // this loop going forever.
  while (open.size() < 4096) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (a != b && matrix(a, b) == 0) open.emplace_back(a, b);
  }
  return open;
}

void BM_IsVacancyExact(benchmark::State& state) {
  const CellMatrix& matrix = Exact();
  const auto open = OpenCells(matrix, 4);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [a, b] = open[i++ & 4095];
    benchmark::DoNotOptimize(matrix.IsVacancy(a, b, 2 * kDegree));
  }
}
BENCHMARK(BM_IsVacancyExact);

void BM_EdgeFitsExact(benchmark::State& state) {
  const CellMatrix& matrix = Exact();
  const auto open = OpenCells(matrix, 5);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [a, b] = open[i++ & 4095];
    benchmark::DoNotOptimize(matrix.EdgeFits(a, b, 2 * kDegree));
  }
}
BENCHMARK(BM_EdgeFitsExact);

// The strong check's trial-edge test on open cells of the exact matrix.
void BM_EdgeFitsOnceAddedExact(benchmark::State& state) {
  const CellMatrix& matrix = Exact();
  const auto open = OpenCells(matrix, 6);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [a, b] = open[i++ & 4095];
    benchmark::DoNotOptimize(matrix.EdgeFitsOnceAdded(a, b, 2 * kDegree));
  }
}
BENCHMARK(BM_EdgeFitsOnceAddedExact);

// An add-and-remove pair on open cells of the exact matrix.
void BM_ToggleEdgeAddRemovePairExact(benchmark::State& state) {
  CellMatrix matrix = Exact();
  const auto open = OpenCells(matrix, 7);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [a, b] = open[i++ & 4095];
    // The first toggle adds the edge and the second takes it away, so the next pass again starts
    // from a matrix where the listed cells are open.
    benchmark::DoNotOptimize(matrix.ToggleEdge(a, b));
    benchmark::DoNotOptimize(matrix.ToggleEdge(a, b));
  }
}
BENCHMARK(BM_ToggleEdgeAddRemovePairExact);

void BM_ToggleEdgeAddRemovePair(benchmark::State& state) {
  CellMatrix matrix = Dense();
  std::mt19937 random(3);
  std::uniform_int_distribution<int> vertex(1, kN);
  for (auto _ : state) {
    int a = vertex(random);
    int b = vertex(random);
    // A cell that is taken or on the diagonal is drawn again, so that the first toggle below is an
    // addition.
    while (a == b || matrix(a, b) != 0) {
      a = vertex(random);
      b = vertex(random);
    }
    benchmark::DoNotOptimize(matrix.ToggleEdge(a, b));
    benchmark::DoNotOptimize(matrix.ToggleEdge(a, b));
  }
}
BENCHMARK(BM_ToggleEdgeAddRemovePair);

void BM_RebuildPathCounts(benchmark::State& state) {
  CellMatrix matrix = Dense();
  for (auto _ : state) benchmark::DoNotOptimize(matrix.RebuildPathCounts());
}
BENCHMARK(BM_RebuildPathCounts)->Unit(benchmark::kMillisecond);

// Holds an installed graph and a file path for the file benchmarks, and deletes the file when it
// goes out of scope. Created ahead of the timed loop, it keeps the installation out of the
// figures. Both benchmarks use the same path, so they must not run at the same time.
class FileFixture {
 public:
  FileFixture() {
    path_ = (std::filesystem::temp_directory_path() / "kelvora-bench.mdf").string();
    Host host;
    (void)InstallMatrix(graph_, host, Dense(), 114);
  }
  ~FileFixture() { std::filesystem::remove(path_); }
  GraphState graph_;
  std::string path_;
};

void BM_SaveMatrixFile(benchmark::State& state) {
  FileFixture files;
  // Passes after the first write over the file left by the one before.
  for (auto _ : state) {
    if (!SaveMatrixFile(files.graph_, files.path_)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveMatrixFile)->Unit(benchmark::kMillisecond);

void BM_LoadMatrixFile(benchmark::State& state) {
  FileFixture files;
  // The file is written once, untimed, so that the loop has something to load.
  if (!SaveMatrixFile(files.graph_, files.path_)) state.SkipWithError("save failed");
  Host host;
  for (auto _ : state) {
    if (!LoadMatrixFile(files.graph_, host, files.path_)) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadMatrixFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
