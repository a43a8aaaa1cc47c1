// The text adjacency list reader on arbitrary text.
#include "core/matrix_files.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvora;
  Host host;
  GraphState state = fuzz::StartingState(host);
  const GraphState before = state;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Status status = ImportMatrixTextBytes(state, host, text, "fuzz.txt");
  fuzz::CheckOutcome(status, before, state);
  if (status) {
    // A diagonal cell is twice a degree: an odd one means a self-loop got in.
    for (int v = 1; v <= state.GraphSize; ++v) {
      if (state.Matrix(v, v) % 2 != 0) fuzz::Fail("an odd diagonal cell");
    }
  }
  return 0;
}
