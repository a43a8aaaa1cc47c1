// The permutation file reader on arbitrary text, and the placements of what
// it accepts, which must leave the matrix the step-by-step placement leaves.
#include "fuzz/fuzz_checks.h"
#include "permutation/permutation_file.h"
#include "permutation/permutation_placement.h"
#include "tests/permutation/plain_placement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PermutationTable table(1, 2);
  table.Set(1, 1, 2);
  table.Set(1, 2, 1);
  const PermutationTable before = table;
  const Status status = ReadPermutationText(text, "fuzz.txt", table);
  if (!status) {
    if (!(table == before)) fuzz::Fail("a refused file changed the table:", status.message());
    fuzz::CheckMessage(status.message());
    return 0;
  }
  if (table.Length() < 1 || table.Length() > 255 || table.Count() < 1 ||
      table.Count() > kMaxPermutationCount) {
    fuzz::Fail("an accepted file gave a table out of range");
  }
  for (int p = 1; p <= table.Count(); ++p) {
    for (int i = 1; i <= table.Length(); ++i) {
      if (table(p, i) > 99) fuzz::Fail("an entry of more than two digits");
    }
  }
  if (table.Count() > 64 || table.Length() > 12) return 0;
  // A few blocks of a small graph, on, near and apart from the diagonal.
  CellMatrix fast(24);
  for (int v = 1; v < 24; v += 3) (void)fast.ToggleEdge(v, 25 - v);
  CellMatrix plain = fast;
  PermutationPlacer placer(table);
  for (const auto& [r, c] : {std::pair{0, 0}, {0, 12}, {12, 0}, {3, 5}, {20, 2}, {6, 18}}) {
    const int expected = testing::PlainFirstFitting(plain, 8, table, r, c);
    if (placer.PlaceFirstFitting(fast, 8, r, c) != expected || !(fast == plain)) {
      fuzz::Fail("a placement differs from the step-by-step one");
    }
  }
  return 0;
}
