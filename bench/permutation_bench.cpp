#include <benchmark/benchmark.h>

#include <chrono>

#include "core/graph_state.h"
#include "permutation/permutation_commands.h"
#include "tests/permutation/plain_placement.h"

namespace kelvora {
namespace {

// A yield that costs what the workbench's throttled yield costs: a clock
// reading each time and a pass of the event loop (modelled as 300
// microseconds of work) once 5 milliseconds have gone by.
class ThrottledHost : public Host {
 public:
  bool Yield() override {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_pass_ >= std::chrono::milliseconds(5)) {
      const auto until = now + std::chrono::microseconds(300);
      while (std::chrono::steady_clock::now() < until) {
      }
      last_pass_ = std::chrono::steady_clock::now();
    }
    return true;
  }

 private:
  std::chrono::steady_clock::time_point last_pass_ = std::chrono::steady_clock::now();
};

// An empty matrix of `n` vertices with every permutation of length 5.
GraphState EmptyWithAllPermutations(int n) {
  GraphState state;
  Host host;
  const std::optional<SizeChoice> choice = ChooseSize(n);
  (void)InitMatrix(state, host, choice->GraphSize, choice->DoubleDegree);
  state.PermTable = testing::AllPermutations(5);
  state.PermLength = 5;
  state.PermCount = static_cast<std::int16_t>(state.PermTable.Count());
  return state;
}

std::int64_t Edges(const CellMatrix& matrix) {
  std::int64_t edges = 0;
  for (std::uint8_t code : matrix.RowMajorCells()) edges += code == 1;
  return edges / 2;
}

template <PermutationRun (*Sweep)(GraphState&, Host&)>
void BM_Sweep(benchmark::State& state) {
  std::int64_t edges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GraphState graph = EmptyWithAllPermutations(static_cast<int>(state.range(0)));
    ThrottledHost host;
    state.ResumeTiming();
    if (Sweep(graph, host).end != PermutationEnd::Finished) state.SkipWithError("not finished");
    edges = Edges(graph.Matrix);
  }
  state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_Sweep<RowSweep>)
    ->Name("BM_RowSweep120")
    ->Arg(1000)
    ->Arg(3250)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Sweep<SuperBlockSweep>)
    ->Name("BM_SuperBlockSweep120")
    ->Arg(1000)
    ->Arg(3250)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The step-by-step placement the sweeps must match, for comparison on a
// size where it finishes in reasonable time.
void BM_PlainRowSweep120(benchmark::State& state) {
  std::int64_t edges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GraphState graph = EmptyWithAllPermutations(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    testing::PlainBlockSweep(graph.Matrix, graph.DoubleDegree, graph.PermTable,
                             testing::PlainSweep::Row);
    edges = Edges(graph.Matrix);
  }
  state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_PlainRowSweep120)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RowSweepSmall(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    GraphState graph = EmptyWithAllPermutations(static_cast<int>(state.range(0)));
    Host host;
    state.ResumeTiming();
    (void)RowSweep(graph, host);
  }
}
BENCHMARK(BM_RowSweepSmall)->Name("BM_RowSweep120/fast")->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
