/*
 * Measures the time and memory that UndoHistory takes for a single toggled cell, a whole
 * AutoComplete, a change of size and a long mixed session. Each case calls Reset while the graph
 * is in its starting state, then changes the graph and calls Record, which is handed the graph as
 * it stands after the change. In the first three cases the work that only prepares a pass runs off
 * the clock.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "bench/bench_graphs.h"
#include "core/graph_state.h"
#include "core/undo_history.h"
#include "toolbox/matrix_scans.h"

namespace kelvora {
namespace {

constexpr int kN = bench::kBenchSize;
// InitMatrix and InstallMatrix are given twice the degree, so degree 57 goes in as 114.
constexpr int kD = 2 * bench::kBenchDegree;

GraphState StateWith(const CellMatrix& matrix) {
  GraphState state;
  Host host;
  (void)InstallMatrix(state, host, matrix, kD);
  return state;
}

// An open cell of the dense matrix, toggled on and off in turn.
std::pair<int, int> OpenCell(const CellMatrix& matrix, std::mt19937& random) {
  // Vertices are numbered from 1, and both bounds of the distribution are inclusive.
  std::uniform_int_distribution<int> vertex(1, kN);
  // Draws until a pair fits, so the matrix must have an open cell off the diagonal for the loop to
  // end.
  for (;;) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (a != b && matrix(a, b) == 0) return {a, b};
  }
}

// What a double-click edit adds to its own cost: finding and storing the
// cells it changed.
void BM_RecordEdit(benchmark::State& state) {
  GraphState graph = StateWith(bench::DenseMatrix3250());
  UndoHistory history;
  history.Reset(graph);
  std::mt19937 random(5);
  const auto [a, b] = OpenCell(graph.Matrix, random);
  for (auto _ : state) {
    // The toggle stays off the clock, but it has to happen in every pass: without it Record would
    // be called on a graph unchanged since the previous step.
    state.PauseTiming();
    (void)graph.Matrix.ToggleEdge(a, b);
    state.ResumeTiming();
    benchmark::DoNotOptimize(history.Record(graph, "edit", ViewPlace::Of(graph)));
  }
  state.counters["step_bytes"] = static_cast<double>(history.NewestStepBytes());
}
BENCHMARK(BM_RecordEdit)->Unit(benchmark::kMicrosecond);

void BM_UndoAutoComplete(benchmark::State& state) {
  GraphState graph;
  Host host;
  (void)InitMatrix(graph, host, kN, kD);
  UndoHistory history;
  // Reset has to come before AutoComplete, so that the recorded step leads from the empty matrix
  // to the completed one.
  history.Reset(graph);
  (void)AutoComplete(graph, host);
  (void)history.Record(graph, "AutoComplete", ViewPlace::Of(graph));
  state.counters["step_bytes"] = static_cast<double>(history.NewestStepBytes());
  for (auto _ : state) {
    if (!history.Undo(graph, host)) state.SkipWithError("undo refused");
    state.PauseTiming();
    // Puts the completion back off the clock, which gives the next pass the same step to undo.
    if (!history.Redo(graph, host)) state.SkipWithError("redo refused");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoAutoComplete)->Unit(benchmark::kMillisecond);

void BM_RecordNewSize(benchmark::State& state) {
  GraphState graph = StateWith(bench::DenseMatrix3250());
  Host host;
  UndoHistory history;
  for (auto _ : state) {
    // InitMatrix leaves the graph empty, so each pass first installs the dense matrix again and
    // resets the history to it. The step being timed is therefore the loss of a full matrix, and
    // one pass does not build on the last.
    state.PauseTiming();
    (void)InstallMatrix(graph, host, bench::DenseMatrix3250(), kD);
    history.Reset(graph);
    (void)InitMatrix(graph, host, kN, kD);
    state.ResumeTiming();
    benchmark::DoNotOptimize(history.Record(graph, "size", ViewPlace::Of(graph)));
  }
  state.counters["step_bytes"] = static_cast<double>(history.NewestStepBytes());
}
BENCHMARK(BM_RecordNewSize)->Unit(benchmark::kMillisecond);

// A working session: 100 edits and 10 fills, each fill a completion of the
// matrix followed by a clear, with the memory the history holds.
void BM_HistoryOfEditsAndFills(benchmark::State& state) {
  for (auto _ : state) {
    GraphState graph;
    Host host;
    (void)InitMatrix(graph, host, kN, kD);
    UndoHistory history;
    history.Reset(graph);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> vertex(1, kN);
    for (int fill = 0; fill < 10; ++fill) {
      for (int edit = 0; edit < 10; ++edit) {
        const int a = vertex(random);
        const int b = vertex(random);
        // A pair of equal vertices is skipped, not drawn again, so a fill may record fewer than
        // ten edits. With none skipped, the session makes 10 x (10 + 2) = 120 calls to Record.
        if (a == b) continue;
        (void)graph.Matrix.ToggleEdge(a, b);
        (void)history.Record(graph, "edit", ViewPlace::Of(graph));
      }
      (void)AutoComplete(graph, host);
      (void)history.Record(graph, "AutoComplete", ViewPlace::Of(graph));
      graph.Matrix.Clear();
      (void)history.Record(graph, "Clear Matrix", ViewPlace::Of(graph));
    }
    // The history is local to the pass, so its counters are read here, before it is destroyed.
    state.counters["history_MB"] = static_cast<double>(history.MemoryUsed()) / (1 << 20);
    state.counters["steps"] = static_cast<double>(history.StepCount());
  }
}
BENCHMARK(BM_HistoryOfEditsAndFills)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kelvora
