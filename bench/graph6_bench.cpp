/*
 * Times writing the dense 3250-vertex graph to a temporary file and reading it back, each in
 * graph6 and in sparse6. A GraphFile holds the graph together with the path: the import benchmark
 * exports once before its timed loop so that there is something to read, and the destructor
 * removes the file when the benchmark function returns.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_graphs.h"
#include "core/graph6.h"
#include "core/graph_state.h"

namespace kelvora {
namespace {

// A file of the dense 3250-vertex graph (degree 57) in one format.
class GraphFile {
 public:
  explicit GraphFile(GraphFormat format) : format_(format) {
    path_ = (std::filesystem::temp_directory_path() /
             (format == GraphFormat::Graph6 ? "kelvora-bench.g6" : "kelvora-bench.s6"))
                .string();
    Host host;
    (void)InstallMatrix(graph_, host, bench::DenseMatrix3250(), 2 * bench::kBenchDegree);
  }
  // A path that was never written is no error here: remove then just returns false.
  ~GraphFile() { std::filesystem::remove(path_); }
  GraphState graph_;
  GraphFormat format_;
  std::string path_;
};

void BM_ExportGraph(benchmark::State& state, GraphFormat format) {
  GraphFile file(format);
  for (auto _ : state) {
    if (!ExportGraph6File(file.graph_, file.path_, format)) state.SkipWithError("export failed");
  }
  // Asked after the loop, so the size query is not timed; it needs the file that the exports left
  // in place.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.path_));
}

void BM_ImportGraph(benchmark::State& state, GraphFormat format) {
  GraphFile file(format);
  if (!ExportGraph6File(file.graph_, file.path_, format)) state.SkipWithError("export failed");
  Host host;
  for (auto _ : state) {
    // The target is the graph the file was written from, so even the first pass reads into a state
    // that already holds a matrix of this size.
    if (!ImportGraph6File(file.graph_, host, file.path_, 1)) state.SkipWithError("import failed");
  }
}

BENCHMARK_CAPTURE(BM_ExportGraph, graph6_3250, GraphFormat::Graph6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportGraph, sparse6_3250, GraphFormat::Sparse6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportGraph, graph6_3250, GraphFormat::Graph6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportGraph, sparse6_3250, GraphFormat::Sparse6)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
