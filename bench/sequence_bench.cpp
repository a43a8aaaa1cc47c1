#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "core/graph_state.h"
#include "sequence/sequence_patterns.h"
#include "sequence/stamps.h"

namespace kelvora {
namespace {

constexpr int kN = 3250;
constexpr int kD = 114;

// A host whose yield costs what the workbench's throttled yield costs: a
// clock reading every time, and a pass of the event loop (modelled as 300
// microseconds of work) once 5 milliseconds have gone by since the last.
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

GraphState EmptyLargest() {
  GraphState state;
  Host host;
  if (!InitMatrix(state, host, kN, kD)) std::abort();
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.SelRows = kN;
  state.SelCols = kN;
  return state;
}

// The row sweep over every row: about 5.3 million cells queued.
void BM_GenerateRowSweep(benchmark::State& run) {
  GraphState state = EmptyLargest();
  Host host;
  for (auto _ : run) {
    if (GenerateSequence(state, host, kRowSweep).end != SequenceEnd::Done) std::abort();
    benchmark::DoNotOptimize(state.Queue.size());
  }
  run.counters["cells"] = static_cast<double>(state.Queue.size());
  run.counters["queue_MB"] =
      static_cast<double>(state.Queue.Capacity() * sizeof(SequenceItem)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GenerateRowSweep)->Unit(benchmark::kMillisecond);

// Generating and sending the row sweep into the empty matrix, yielding
// after every cell.
void BM_GenerateAndSendRowSweep(benchmark::State& run) {
  for (auto _ : run) {
    run.PauseTiming();
    GraphState state = EmptyLargest();
    ThrottledHost host;
    run.ResumeTiming();
    if (GenerateSequence(state, host, kRowSweep).end != SequenceEnd::Done) std::abort();
    if (SendSequence(state, host).end != SequenceEnd::Done) std::abort();
    benchmark::DoNotOptimize(state.Matrix(1, 2));
  }
}
BENCHMARK(BM_GenerateAndSendRowSweep)->Unit(benchmark::kMillisecond)->Iterations(2);

// Smart Pattern 3: the pentagons and 65 blocks of fifty, sent block by block.
void BM_SmartPattern3(benchmark::State& run) {
  for (auto _ : run) {
    run.PauseTiming();
    GraphState state = EmptyLargest();
    ThrottledHost host;
    run.ResumeTiming();
    if (GenerateSequence(state, host, kSmartPattern3).end != SequenceEnd::Done) std::abort();
    benchmark::DoNotOptimize(state.Matrix(1, 2));
  }
}
BENCHMARK(BM_SmartPattern3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fill with the initial texts and a 50 x 50 stamp of a Petersen block.
void BM_FillStamps(benchmark::State& run) {
  GraphState state = EmptyLargest();
  for (int r = 1; r <= 50; ++r) {
    for (int c = 1; c <= 50; ++c) {
      if ((r + 2 * c) % 7 == 0) state.Stamp.push_back({static_cast<std::int16_t>(r),
                                                       static_cast<std::int16_t>(c)});
    }
  }
  Host host;
  FillSettings settings;
  for (auto _ : run) benchmark::DoNotOptimize(FillStamps(state, host, settings));
  run.counters["stamp_cells"] = static_cast<double>(state.Stamp.size());
}
BENCHMARK(BM_FillStamps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
