// The matrix data file reader on arbitrary bytes.
#include <cstring>
#include <vector>

#include "core/matrix_files.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvora;
  Host host;
  GraphState state = fuzz::StartingState(host);
  const GraphState before = state;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Status status = LoadMatrixBytes(state, host, bytes, "fuzz.mdf");
  fuzz::CheckOutcome(status, before, state);
  if (status) {
    // A loaded file is its cell block exactly, column by column.
    const std::vector<std::uint8_t> cells = state.Matrix.ToColumnMajor();
    if (std::memcmp(cells.data(), data + 4, cells.size()) != 0) fuzz::Fail("cells differ");
  }
  return 0;
}
