#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_graphs.h"
#include "core/graph_state.h"
#include "tests/toolbox/block_graphs.h"
#include "toolbox/fill_spread.h"
#include "toolbox/smart_fill.h"

namespace kelvora {
namespace {

constexpr int kN = bench::kBenchSize;
constexpr int kD = 2 * bench::kBenchDegree;
constexpr int kK = kD / 2;

// The first vertex of vertex block j of the canonical numbering.
constexpr int BlockStart(int j) { return kK + 2 + (j - 1) * (kK - 1); }

GraphState SkeletonState() {
  GraphState state;
  Host host;
  if (!InstallMatrix(state, host, testing::CanonicalSkeleton(kN, kD), kD)) std::abort();
  return state;
}

// Fill All 2 over the canonical skeleton of N = 3250 (every block between
// vertex blocks 2..57), on one core, with a host that yields for nothing.
void BM_FillAll2(benchmark::State& bench) {
  const GraphState skeleton = SkeletonState();
  for (auto _ : bench) {
    bench.PauseTiming();
    GraphState state = skeleton;
    Host host;
    bench.ResumeTiming();
    if (FillAll2(state, host).end != RunEnd::Finished) std::abort();
    bench.PauseTiming();
    long long degrees = 0;
    for (int v = 1; v <= kN; ++v) degrees += state.Matrix(v, v) - skeleton.Matrix(v, v);
    bench.counters["edges added"] = static_cast<double>(degrees / 4);
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_FillAll2)->Unit(benchmark::kSecond)->Iterations(1);

// Smart Fill over one 56 x 56 block of the skeleton.
void BM_SmartFillBlock(benchmark::State& bench) {
  const GraphState skeleton = SkeletonState();
  for (auto _ : bench) {
    bench.PauseTiming();
    GraphState state = skeleton;
    state.CursorRow = BlockStart(30);
    state.CursorCol = BlockStart(40);
    state.SelRows = state.SelCols = kK - 1;
    Host host;
    bench.ResumeTiming();
    if (SmartFill(state, host).end != RunEnd::Finished) std::abort();
  }
}
BENCHMARK(BM_SmartFillBlock)->Unit(benchmark::kMillisecond);

// Fill & Spread over one 56 x 56 block, with vertex blocks 2 and 3 joined
// so that every pair is predicted one vertex block further down.
void BM_FillAndSpreadBlock(benchmark::State& bench) {
  GraphState joined = SkeletonState();
  for (int i = 0; i < kK - 1; ++i) {
    const int a = BlockStart(2) + i;
    const int b = BlockStart(3) + (7 * i + 3) % (kK - 1);
    if (joined.Matrix.IsVacancy(a, b, kD)) (void)joined.Matrix.ToggleEdge(a, b);
  }
  int pairs = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    GraphState state = joined;
    state.CursorRow = BlockStart(30);
    state.CursorCol = BlockStart(40);
    state.SelRows = state.SelCols = kK - 1;
    Host host;
    bench.ResumeTiming();
    if (FillAndSpread(state, host).end != RunEnd::Finished) std::abort();
    bench.PauseTiming();
    pairs = 0;
    for (int r = 0; r < kK - 1; ++r) {
      for (int c = 0; c < kK - 1; ++c) {
        pairs += state.Matrix(BlockStart(30) + r, BlockStart(40) + c) == 1 ? 1 : 0;
      }
    }
    bench.ResumeTiming();
  }
  bench.counters["edges in the block"] = pairs;
}
BENCHMARK(BM_FillAndSpreadBlock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
