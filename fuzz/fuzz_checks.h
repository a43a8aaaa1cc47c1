#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/graph_state.h"
#include "core/status.h"

namespace kelvora::fuzz {

// Stops the run with a report that libFuzzer keeps with the input.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
  std::abort();
}

// A state with a small matrix in it, so that a refusal that touched
// anything shows.
inline GraphState StartingState(Host& host) {
  GraphState state;
  if (!InitMatrix(state, host, 5, 4)) Fail("the starting matrix");
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}}) {
    if (state.Matrix.ToggleEdge(a, b) != EditResult::Done) Fail("the starting edges");
  }
  state.GridLines[2] = 1;
  return state;
}

// A refusal says why, in printable text.
inline void CheckMessage(const std::string& message) {
  if (message.empty()) Fail("a refusal without a message");
  for (char c : message) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) Fail("a message with a raw control byte:", message);
  }
}

// What every reader promises: a refusal leaves the graph exactly as it
// was and says why in printable text; an accepted file gives a size in
// range.
inline void CheckOutcome(const Status& status, const GraphState& before, const GraphState& after) {
  if (!status) {
    if (after.GraphSize != before.GraphSize || after.DoubleDegree != before.DoubleDegree ||
        !(after.Matrix == before.Matrix) || after.GridLines != before.GridLines) {
      Fail("a refused file changed the matrix:", status.message());
    }
    CheckMessage(status.message());
    return;
  }
  if (after.GraphSize < GraphState::kMinSize || after.GraphSize > GraphState::kMaxSize ||
      after.Matrix.size() != after.GraphSize) {
    Fail("an accepted file gave a size out of range");
  }
}

}  // namespace kelvora::fuzz
