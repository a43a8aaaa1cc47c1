#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/graph_state.h"
#include "core/host.h"

namespace kelvora {

// The patterns of the Sequence Generator, by the index of their option.
enum SequencePatternIndex : std::int16_t {
  kSmartPattern0 = 0,
  kSmartPattern1 = 1,
  kSmartPattern2 = 2,
  kSmartPattern3 = 3,
  kRowSweep = 10,
  kColumnSweep = 11,
  kDiagonalSweep = 12,
};

// The longest list a generate makes: more than the diagonal sweep over the
// whole of the largest matrix (about 10.6 million cells). Only a degree
// value far beyond its graph size, read from a file, or a selection far
// outside every matrix asks for more.
inline constexpr std::size_t kMaxSequenceItems = std::size_t{1} << 24;

// The name under which a send holds the state busy.
inline constexpr const char* kSendProcedure = "Send Sequence";

enum class SequenceEnd : std::uint8_t {
  Done,               // generated, or sent to the end
  LeftToRunningSend,  // a send was already running: it sends what is queued
  Stopped,            // a yield answered false (the program is closing)
  Refused,            // nothing was sent; `message` says why
};

struct SequenceRun {
  SequenceEnd end = SequenceEnd::Done;
  std::string message;
};

// Empties the queue and appends the cells of `pattern` (state.Queue): the
// Smart Patterns 0 to 3 from N and D alone, the sweeps from the selection.
// Pattern 3 sends after each block of fifty vertices, as AppendSmartPattern
// says; when a send is already running, its blocks are queued whole and left
// to that send, which sends them in the same order. Any other pattern leaves
// the queue empty. A list longer than kMaxSequenceItems is refused and
// leaves the queue empty. Pattern 3 is refused, with the queue as it was,
// while another long procedure runs.
SequenceRun GenerateSequence(GraphState& state, Host& host, int pattern);

// Appends the cells of one Smart Pattern stage (0 to 3) to the queue.
// Stage 3 sends the queue after each block of fifty vertices.
SequenceRun AppendSmartPattern(GraphState& state, Host& host, std::uint8_t stage);

// Sends the queue from the top until it is empty: a cell that is still a
// vacancy becomes an edge (its circle drawn at once when it is on screen),
// every other item is dropped: cells that are no vacancy, cells outside
// 1..N and the placeholder. Yields after every item; items queued meanwhile
// are sent too. Redraws the view at the end. A long procedure: refused while
// another runs, and left to the running send while one runs.
SequenceRun SendSequence(GraphState& state, Host& host);

// The Enter key: enables the list, generates with state.SequencePattern,
// sends, then appends the placeholder and disables the list. When a send is
// already running, the generated items are left to it and the idle state to
// whoever started it.
SequenceRun GenerateAndSendSequence(GraphState& state, Host& host);

// The items `pattern` generates, one call per item in list order (for
// pattern 3 the items of every block in turn), without touching the queue or
// the matrix. False when the list would be longer than kMaxSequenceItems.
bool ListSequence(const GraphState& state, int pattern,
                  const std::function<void(const SequenceItem&)>& visit);

}  // namespace kelvora
