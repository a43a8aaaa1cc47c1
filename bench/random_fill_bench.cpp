#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/graph_state.h"
#include "toolbox/completion_pool.h"
#include "toolbox/random_completion.h"
#include "toolbox/random_fill.h"

namespace kelvora {
namespace {

// The degree value of the two Moore sizes measured.
int DoubleDegreeOf(int n) { return n == 181 ? 26 : n == 3250 ? 114 : 0; }

// One random completion of an empty matrix, on one core: the copy of the
// start, the shuffle and the greedy pass.
void BM_RandomCompletionEmpty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int d = DoubleDegreeOf(n);
  const CellMatrix start(n);
  const std::vector<std::uint32_t> pairs = PairsInRowOrder(n);
  std::vector<std::uint32_t> order;
  CellMatrix matrix;
  std::int32_t trial = 0;
  for (auto _ : state) {
    matrix = start;
    RandomCompletion(matrix, d, ++trial, pairs, order);
    benchmark::DoNotOptimize(matrix.Row(1));
  }
  state.counters["edges"] = DiagonalSum(matrix) / 2.0;
}
BENCHMARK(BM_RandomCompletionEmpty)->Arg(181)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomCompletionEmpty)->Arg(3250)->Unit(benchmark::kMillisecond)->Iterations(5);

// Random Fill over the first row of an empty 181-vertex matrix: 180
// candidates of 50 trials each. The argument is the number of worker
// threads; 0 is one per core (the counter "threads" says how many).
void BM_RandomFillRow181(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  Host host;
  for (auto _ : state) {
    state.PauseTiming();
    GraphState graph;
    (void)InitMatrix(graph, host, 181, 26);
    graph.CursorRow = 1;
    graph.CursorCol = 1;
    graph.SelRows = 1;
    graph.SelCols = 181;
    state.ResumeTiming();
    const RunResult result = RandomFillWithTrials(graph, host, 50, {threads});
    benchmark::DoNotOptimize(result);
  }
  state.counters["threads"] = threads > 0 ? threads : CompletionPool::MachineThreads();
}
BENCHMARK(BM_RandomFillRow181)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace kelvora
