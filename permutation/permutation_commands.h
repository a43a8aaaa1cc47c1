#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/graph_state.h"
#include "core/host.h"
#include "core/status.h"

namespace kelvora {

// How a command of the permutation map ended.
enum class PermutationEnd : std::uint8_t {
  Finished,   // ran to its end
  Stopped,    // Host::Yield answered false (the program is closing)
  Refused,    // another long procedure was running, or an answer was refused
  Cancelled,  // the user cancelled an input box; nothing was done
};

struct PermutationRun {
  PermutationEnd end = PermutationEnd::Finished;
  std::string refusal;  // why, when refused
};

// Put: the first permutation in table order that fits into the block whose
// top-left cell is the cursor cell. The permutation placed, or 0.
// Edits that the cell codes refused are reported to `host` as a notice, as
// every command here does once it has finished.
int PutPermutation(GraphState& state, Host& host);

// One block of Solve Matrix: block row and column, and the permutation
// placed there (0 for none).
struct SolveEntry {
  int row = 0;
  int col = 0;
  int permutation = 0;
  friend bool operator==(const SolveEntry&, const SolveEntry&) = default;
};

struct SolveResult {
  PermutationRun run;
  std::vector<SolveEntry> log;  // in visiting order
};

// An answer to one of Solve Matrix's boxes: a whole number (blanks around
// it allowed), clamped to the block indices 0..length. A cancelled box ends
// the command (Cancelled); any other text is refused with the reason.
PermutationRun ParseBlockIndex(const std::optional<std::string>& answer, int length, int& index);

// Solve Matrix over the canonical form: asks "Enter FIRST row:" and "Enter
// LAST row:" (title "Choose row"), then solves those block rows.
SolveResult SolveMatrix(GraphState& state, Host& host);

// Solve Matrix for block rows first..last (clamped to 0..L): for each block
// (i, j), j = i + 1 .. L, the first permutation that fits at row offset
// (i + 1)L + 2 and column offset (j + 1)L + 2; its number, or "-", goes into
// grid cell (i, j). A yield after each block. The table is not changed.
SolveResult SolveMatrixBlocks(GraphState& state, Host& host, int first, int last);

// The four sweeps over the upper triangle of the grid of blocks of five
// vertices (B = N / 5 rounded), each block at offsets ((r - 1)L, (c - 1)L)
// taking the first permutation that fits. Progress maximum B (at least 1),
// value the outer index after each outer step, 0 at the end; a yield after
// each block.
enum class BlockSweepOrder : std::uint8_t {
  Row,            // RS:  r = 1..B, c = r..B
  Column,         // CS:  c = 1..B, r = 1..c
  RowInverse,     // RSI: r = 1..B, c = B..r
  ColumnInverse,  // CSI: c = 1..B, r = c..1
};
PermutationRun BlockSweep(GraphState& state, Host& host, BlockSweepOrder order);

inline PermutationRun RowSweep(GraphState& state, Host& host) {
  return BlockSweep(state, host, BlockSweepOrder::Row);
}
inline PermutationRun ColumnSweep(GraphState& state, Host& host) {
  return BlockSweep(state, host, BlockSweepOrder::Column);
}
inline PermutationRun RowSweepInverse(GraphState& state, Host& host) {
  return BlockSweep(state, host, BlockSweepOrder::RowInverse);
}
inline PermutationRun ColumnSweepInverse(GraphState& state, Host& host) {
  return BlockSweep(state, host, BlockSweepOrder::ColumnInverse);
}

// ESC: over the super-blocks (s, s + d) of 50 x 50 cells above the
// diagonal, d = 1 .. N / 50 - 1 and s = 1 .. N / 50 - d (rounded), each of
// its sub-block columns of five takes at most one permutation, in the
// topmost sub-block row that accepts one. Progress maximum N / 50 - 1
// rounded (at least 1), value d after each distance, 0 at the end; a yield
// after each sub-block.
PermutationRun SuperBlockSweep(GraphState& state, Host& host);

}  // namespace kelvora
