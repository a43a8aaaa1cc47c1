// The sequence (stamp) file reader on arbitrary text.
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "sequence/stamps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvora;
  const std::vector<StampCell> before{{1, 2}, {-3, 4}};
  std::vector<StampCell> cells = before;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Status status = ParseStampText(text, cells);
  if (!status) {
    if (cells.size() != before.size() || cells[0].Row != 1 || cells[1].Col != 4) {
      fuzz::Fail("a refused sequence file changed the stamp");
    }
    fuzz::CheckMessage(status.message());
  }
  return 0;
}
