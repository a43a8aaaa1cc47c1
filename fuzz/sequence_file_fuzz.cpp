// The sequence (stamp) file reader on arbitrary text, and the stamp it
// gives put into a small matrix.
#include <string>

#include "fuzz/fuzz_checks.h"
#include "sequence/stamps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvora;
  Host host;
  GraphState state = fuzz::StartingState(host);
  state.Stamp = {{1, 2}};
  const std::vector<StampCell> before = state.Stamp;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Status status = LoadStampText(state, text, "fuzz.txt");
  if (!status) {
    if (state.Stamp != before) fuzz::Fail("a refused file changed the stamp:", status.message());
    fuzz::CheckMessage(status.message());
    return 0;
  }
  // The cells written back as a sequence file read as the same cells.
  std::string written;
  for (const StampCell& cell : state.Stamp) {
    written += std::to_string(cell.Row) + "," + std::to_string(cell.Col) + "\r\n";
  }
  std::vector<StampCell> again;
  if (!ParseStampText(written, "again.txt", again) || again != state.Stamp) {
    fuzz::Fail("the cells do not read back");
  }
  // Put anywhere: only cells inside the matrix change, and the matrix stays
  // symmetric.
  state.CursorRow = static_cast<std::int16_t>(size % 7 - 1);
  state.CursorCol = static_cast<std::int16_t>(size % 5);
  (void)PutStamp(state, host);
  for (int r = 1; r <= state.GraphSize; ++r) {
    for (int c = 1; c <= state.GraphSize; ++c) {
      if (state.Matrix(r, c) != state.Matrix(c, r)) fuzz::Fail("an unsymmetric matrix");
    }
  }
  return 0;
}
