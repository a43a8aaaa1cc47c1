// The graph6/sparse6 reader on arbitrary text; the first byte picks which
// graph of the file is read.
#include "core/graph6.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvora;
  if (size == 0) return 0;
  Host host;
  GraphState state = fuzz::StartingState(host);
  const GraphState before = state;
  const int index = data[0] % 4;  // 0 is never a graph: a refusal
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Status status = ImportGraph6Bytes(state, host, text, index, "fuzz.g6");
  fuzz::CheckOutcome(status, before, state);
  if (!status) return 0;
  for (int v = 1; v <= state.GraphSize; ++v) {
    if (state.Matrix(v, v) % 2 != 0) fuzz::Fail("an odd diagonal cell");
  }
  // What is written back reads as the same matrix, in both formats.
  for (GraphFormat format : {GraphFormat::Graph6, GraphFormat::Sparse6}) {
    std::string line;
    if (!EncodeGraph(state.Matrix, format, line)) continue;  // unsymmetric after triangles
    GraphState again = fuzz::StartingState(host);
    if (!ImportGraph6Bytes(again, host, line, 1, "again.g6")) fuzz::Fail("a written line refused");
    CellMatrix edges(state.GraphSize);
    for (int r = 1; r <= state.GraphSize; ++r) {
      for (int c = 1; c <= state.GraphSize; ++c) {
        if (state.Matrix(r, c) == 1) edges.Set(r, c, 1);
      }
    }
    if (edges.RebuildPathCounts() != EditResult::Done || !(again.Matrix == edges)) {
      fuzz::Fail("a written line reads as another graph");
    }
  }
  return 0;
}
