/*
 * Times the scans that run over a whole 3250-vertex matrix or over a screen-sized part of it:
 * completion, vacancy count, dead open cells, map drawing and the strong check. The costly input
 * matrices are function-local statics, built on first use and shared, and each benchmark installs
 * one into a GraphState of its own. That first use falls before the timed loops. Several cases
 * take the host as a template parameter or use the throttled one, so that the price of yielding
 * can be seen apart from the scan.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/bench_graphs.h"
#include "core/graph_state.h"
#include "core/dead_open_cells.h"
#include "toolbox/matrix_scans.h"

namespace kelvora {
namespace {

constexpr int kN = 3250;
// Twice the degree, 2 x 57, as InitMatrix and InstallMatrix are given it.
constexpr int kD = 114;

// A host whose yield costs what the workbench's throttled yield costs: a
// clock reading every time, and a pass of the event loop (modelled as 300
// microseconds of work: a repaint of the progress bar and the status) once
// 5 milliseconds have gone by since the last one.
class ThrottledHost : public Host {
 public:
  bool Yield() override {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_pass_ >= std::chrono::milliseconds(5)) {
      const auto until = now + std::chrono::microseconds(300);
      // Spins instead of sleeping: a sleep may overrun 300 microseconds by a wide margin, and it
      // would not show up as CPU time.
      while (std::chrono::steady_clock::now() < until) {
      }
      // The wait is counted from the end of a pass, so two passes start at least 5.3 milliseconds
      // apart.
      last_pass_ = std::chrono::steady_clock::now();
      ++passes;
    }
    return true;
  }
  int passes = 0;

 private:
  std::chrono::steady_clock::time_point last_pass_ = std::chrono::steady_clock::now();
};

// The matrix picture as a plain pixel buffer of a full-screen view; the
// pixels of a larger map fall outside and are dropped.
template <typename Base>
class PixelSinkHost : public Base {
 public:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;
  PixelSinkHost() : pixels_(static_cast<std::size_t>(kWidth) * kHeight) {}
  // White, in the same packing of red, green and blue that SetPixel uses.
  void ClearPicture() override { std::fill(pixels_.begin(), pixels_.end(), 0xffffffu); }
  void SetPixel(int x, int y, Rgb colour) override {
    // The test must come before the index is formed: x = 1920 in row 0 would otherwise land on the
    // first pixel of row 1.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    // Rows lie one after another. Red 1, green 2 and blue 3 are packed as 0x010203.
    pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
        (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
  }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  std::vector<std::uint32_t> pixels_;
};

GraphState EmptyState() {
  GraphState state;
  Host host;
  (void)InitMatrix(state, host, kN, kD);
  return state;
}

GraphState StateWith(const CellMatrix& matrix) {
  GraphState state;
  Host host;
  (void)InstallMatrix(state, host, matrix, kD);
  return state;
}

// The completion is computed on the first call and then kept until the program ends, so callers
// may hold the reference. Call it during setup, since the first call carries the cost of a full
// AutoComplete.
const CellMatrix& Completed() {
  static const CellMatrix matrix = [] {
    GraphState state = EmptyState();
    Host host;
    (void)AutoComplete(state, host);
    return state.Matrix;
  }();
  return matrix;
}

template <typename HostType>
void BM_AutoCompleteEmpty(benchmark::State& state) {
  for (auto _ : state) {
    // AutoComplete fills the matrix it is given, so each pass needs a new empty one. The host is
    // new as well, which starts the 5 milliseconds of a throttled host just before the timer
    // resumes.
    state.PauseTiming();
    GraphState graph = EmptyState();
    HostType host;
    state.ResumeTiming();
    if (AutoComplete(graph, host).end != RunEnd::Finished) state.SkipWithError("not finished");
    benchmark::DoNotOptimize(graph.Matrix.RowMajorCells().data());
  }
}
BENCHMARK(BM_AutoCompleteEmpty<Host>)
    ->Name("BM_AutoCompleteEmpty3250")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Set against the run above, this shows what the yields add to the same completion.
BENCHMARK(BM_AutoCompleteEmpty<ThrottledHost>)
    ->Name("BM_AutoCompleteEmpty3250/ThrottledYield")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Shared body of the three vacancy benchmarks; the matrix is copied into the graph once, before
// the loop, and the counter reports the last pass.
void BM_Vacancies(benchmark::State& state, const CellMatrix& matrix) {
  GraphState graph = StateWith(matrix);
  ThrottledHost host;
  std::int32_t count = 0;
  for (auto _ : state) {
    count = CountVacancies(graph, host).count;
    benchmark::DoNotOptimize(count);
  }
  state.counters["vacancies"] = count;
}
void BM_VacanciesAfterAutoComplete(benchmark::State& state) { BM_Vacancies(state, Completed()); }
BENCHMARK(BM_VacanciesAfterAutoComplete)->Unit(benchmark::kMillisecond);
void BM_VacanciesEmpty(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the number of
  // iterations.
  static const CellMatrix empty(kN);
  BM_Vacancies(state, empty);
}
BENCHMARK(BM_VacanciesEmpty)->Unit(benchmark::kMillisecond);
void BM_VacanciesRandomDense(benchmark::State& state) {
  static const CellMatrix dense = bench::RandomDenseMatrix(kN, 20);
  BM_Vacancies(state, dense);
}
BENCHMARK(BM_VacanciesRandomDense)->Unit(benchmark::kMillisecond);

// The dead open cells of a 1920 x 1080 view at cell size 2: 540 rows and
// 960 columns, deep inside the matrix.
enum Fill { kEmpty, kCompleted, kRandom20, kRandom57 };
// The first call builds all three local matrices, whichever fill is asked for, while the completed
// one waits until it is needed. A value outside the enum gets the random matrix of degree 57.
const CellMatrix& Matrix(int fill) {
  static const CellMatrix empty(kN);
  static const CellMatrix random20 = bench::RandomDenseMatrix(kN, 20);
  static const CellMatrix random57 = bench::RandomDenseMatrix(kN, 57);
  switch (fill) {
    case kEmpty:
      return empty;
    case kCompleted:
      return Completed();
    case kRandom20:
      return random20;
    default:
      return random57;
  }
}

// TopRow and LeftCol count the lines before the view, whose first cell is at TopRow + 1. The view
// thus covers rows 1201 to 1740 and columns 1701 to 2660, well inside 3250.
GraphState ViewState(int fill) {
  GraphState graph = StateWith(Matrix(fill));
  graph.CellSize = 2;
  graph.TopRow = 1200;
  graph.LeftCol = 1700;
  graph.VisibleRows = 1080 / 2;
  graph.VisibleCols = 1920 / 2;
  return graph;
}

void BM_DeadOpenCellView(benchmark::State& state) {
  const GraphState graph = ViewState(static_cast<int>(state.range(0)));
  int dead = 0;
  for (auto _ : state) {
    // Built anew in each pass, so the time covers the construction of the map as well as 540 x 960
    // = 518,400 lookups.
    const DeadOpenCellMap map = DeadOpenCellMap::ForView(graph);
    dead = 0;
    for (int i = 1; i <= graph.VisibleRows; ++i) {
      for (int j = 1; j <= graph.VisibleCols; ++j)
        dead += map.IsDead(graph.TopRow + i, graph.LeftCol + j);
    }
    benchmark::DoNotOptimize(dead);
  }
  state.counters["dead"] = dead;
}
// DenseRange steps through 0, 1, 2 and 3, which relies on the Fill values being consecutive.
BENCHMARK(BM_DeadOpenCellView)
    ->ArgName("fill")
    ->DenseRange(kEmpty, kRandom57)
    ->Unit(benchmark::kMillisecond);

// The same window with one vacancy test per cell, for comparison.
void BM_DeadOpenCellViewCellByCell(benchmark::State& state) {
  const GraphState graph = ViewState(static_cast<int>(state.range(0)));
  int dead = 0;
  for (auto _ : state) {
    dead = 0;
    for (int i = 1; i <= graph.VisibleRows; ++i) {
      for (int j = 1; j <= graph.VisibleCols; ++j) {
        // Visits the same cells as the map version, so both the times and the "dead" counters can
        // be held against each other.
        dead += IsDeadOpenCell(graph, graph.TopRow + i, graph.LeftCol + j);
      }
    }
    benchmark::DoNotOptimize(dead);
  }
  state.counters["dead"] = dead;
}
BENCHMARK(BM_DeadOpenCellViewCellByCell)
    ->ArgName("fill")
    ->DenseRange(kEmpty, kRandom57)
    ->Unit(benchmark::kMillisecond);

template <typename HostType>
void BM_DrawMap(benchmark::State& state) {
  // The graph and the pixel buffer are kept across passes, so allocating them is not part of the
  // time.
  GraphState graph = StateWith(Completed());
  PixelSinkHost<HostType> host;
  for (auto _ : state) {
    if (DrawMap(graph, host).end != RunEnd::Finished) state.SkipWithError("not finished");
    benchmark::DoNotOptimize(host.pixels().data());
  }
}
BENCHMARK(BM_DrawMap<Host>)->Name("BM_DrawMap3250")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMap<ThrottledHost>)
    ->Name("BM_DrawMap3250/ThrottledYield")
    ->Unit(benchmark::kMillisecond);

void BM_StrongCheckView(benchmark::State& state) {
  GraphState graph = ViewState(static_cast<int>(state.range(0)));
  // The selection starts at the first visible cell, row 1201 and column 1701, and its 100 x 100
  // cells stay within the view.
  graph.CursorRow = static_cast<std::int16_t>(graph.TopRow + 1);
  graph.CursorCol = static_cast<std::int16_t>(graph.LeftCol + 1);
  graph.SelRows = 100;
  graph.SelCols = 100;
  Host host;
  for (auto _ : state) benchmark::DoNotOptimize(StrongCheck(graph, host).end);
}
BENCHMARK(BM_StrongCheckView)
    ->ArgName("fill")
    ->Arg(kEmpty)
    ->Arg(kRandom20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
