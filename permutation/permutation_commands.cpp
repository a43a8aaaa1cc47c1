/*
 * Fits permutations into blocks of the matrix: one block at the cursor, or a run over many blocks
 * in a fixed order. The long commands take a LongProcedureGuard, work through a PermutationPlacer
 * built at the start, and yield to the host after each block, stopping if it answers false or the
 * matrix size has changed. Edits that are refused on the way are collected in a RefusedEdits by an
 * outer function, which reports them after the inner one has returned and its guard is gone. A
 * stopped run is not rolled back.
 */
#include "permutation/permutation_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

#include "core/number_text.h"
#include "permutation/permutation_placement.h"

namespace kelvora {

namespace {

// After a yield: whether the command may go on. Nothing can reallocate the
// matrix while the command holds the state, but offsets computed for one
// size must never be used on another.
bool GoOn(Host& host, const GraphState& state, int size) {
  return host.Yield() && state.Matrix.size() == size;
}

// The result is a view into the caller's text and must not outlive it. The cast is needed because
// isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

PermutationRun Refusal(std::string message) {
  return {PermutationEnd::Refused, std::move(message)};
}

}  // namespace

int PutPermutation(GraphState& state, Host& host) {
  PermutationPlacer placer(state.PermTable);
  RefusedEdits refused;
  // The cursor counts from 1, the placer's offsets from 0.
  const int p = placer.PlaceFirstFitting(state.Matrix, state.DoubleDegree, state.CursorRow - 1,
                                         state.CursorCol - 1, &refused);
  refused.Report(host, "Put");
  return p;
}

// Writes `index` only when the answer is accepted. With length 5, " +7 " is trimmed and stripped
// to "7", then clamped to 5, while "-3" becomes 0.
PermutationRun ParseBlockIndex(const std::optional<std::string>& answer, int length, int& index) {
  if (!answer) return {PermutationEnd::Cancelled, {}};
  const std::string_view text = Trimmed(*answer);
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits =
      !text.empty() && (text.front() == '+' || negative) ? text.substr(1) : text;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars accepts a minus sign of its own, so the digit test is what refuses "--3". A number
  // too large for the type still counts as whole, since all its digits were consumed.
  const bool whole = !digits.empty() && end == digits.data() + digits.size() &&
                     std::isdigit(static_cast<unsigned char>(digits.front())) != 0 &&
                     (error == std::errc() || error == std::errc::result_out_of_range);
  if (!whole) {
    return Refusal("\"" + *answer + "\" is not a whole number; the matrix is unchanged.");
  }
  // On overflow from_chars leaves `value` at 0, which would select the first row. The largest
  // value clamps to `length` instead, and can be negated without overflowing.
  if (error == std::errc::result_out_of_range) value = std::numeric_limits<long long>::max();
  if (negative) value = -value;
  index = static_cast<int>(std::clamp<long long>(value, 0, length));
  return {};
}

SolveResult SolveMatrix(GraphState& state, Host& host) {
  // Refused before the boxes ask anything.
  if (state.Busy()) {
    // This guard exists just to word the refusal. The one that holds the state is taken in
    // SolveBlocks, so a procedure begun while a box is open is still noticed there.
    return {Refusal(LongProcedureGuard(state, "Solve Matrix").Refusal().message()), {}};
  }
  int first = 0;
  int last = 0;
  const int length = state.PermTable.Length();
  if (PermutationRun run = ParseBlockIndex(host.InputBox("Enter FIRST row:", "Choose row"),
                                           length, first);
      run.end != PermutationEnd::Finished) {
    return {std::move(run), {}};
  }
  if (PermutationRun run = ParseBlockIndex(host.InputBox("Enter LAST row:", "Choose row"),
                                           length, last);
      run.end != PermutationEnd::Finished) {
    return {std::move(run), {}};
  }
  return SolveMatrixBlocks(state, host, first, last);
}

namespace {

// The guard lives until this function returns, so the caller can report `refused` with the state
// released.
SolveResult SolveBlocks(GraphState& state, Host& host, int first, int last,
                        RefusedEdits& refused) {
  LongProcedureGuard guard(state, "Solve Matrix");
  if (!guard.acquired()) return {Refusal(guard.Refusal().message()), {}};
  // The command works with the permutations loaded when it starts.
  PermutationPlacer placer(state.PermTable);
  const int length = placer.Table().Length();
  const bool any = placer.Table().Count() > 0;
  // Clamped again because SolveMatrixBlocks can be called without going through ParseBlockIndex.
  first = std::clamp(first, 0, length);
  last = std::clamp(last, 0, length);
  const int n = state.Matrix.size();
  SolveResult result;
  for (int i = first; i <= last; ++i) {
    // Row `length` has no block to its right, so including it in the range adds nothing.
    for (int j = i + 1; j <= length; ++j) {
      // With length 5, block (0, 1) has row offset 1 * 5 + 2 = 7 and column offset 2 * 5 + 2 = 12.
      const int p = placer.PlaceFirstFitting(state.Matrix, state.DoubleDegree,
                                             (i + 1) * length + 2, (j + 1) * length + 2,
                                             &refused);
      // Without permutations no block is tried and nothing is written.
      if (any) {
        result.log.push_back({i, j, p});
        host.SetPermutationGridText(i, j, p > 0 ? std::to_string(p) : std::string("-"));
      }
      if (!GoOn(host, state, n)) {
        // The log keeps the blocks visited so far.
        result.run.end = PermutationEnd::Stopped;
        return result;
      }
    }
  }
  return result;
}

// Indexed by the value of BlockSweepOrder, so the names must stay in the enum's order.
constexpr std::array<const char*, 4> kSweepNames = {"RS", "CS", "RSI", "CSI"};

PermutationRun SweepBlocks(GraphState& state, Host& host, BlockSweepOrder order,
                           RefusedEdits& refused) {
  LongProcedureGuard guard(state, kSweepNames[static_cast<std::size_t>(order)]);
  if (!guard.acquired()) return Refusal(guard.Refusal().message());
  PermutationPlacer placer(state.PermTable);
  const int length = placer.Table().Length();
  const int n = state.Matrix.size();
  // Rounded to the nearest: 12 vertices give 2 blocks, 13 give 3.
  const int blocks = static_cast<int>(RoundHalfEven(n / 5.0));
  // The bar counts the outer steps; N / 5 itself is not a whole number
  // unless N is a multiple of five.
  host.SetProgressMaximum(std::max(blocks, 1));
  for (int outer = 1; outer <= blocks; ++outer) {
    const bool by_rows = order == BlockSweepOrder::Row || order == BlockSweepOrder::RowInverse;
    // Row sweeps run along row `outer` from the diagonal, column sweeps down
    // column `outer` to it; the inverse sweeps run the other way.
    int from = by_rows ? outer : 1;
    // With 4 blocks and `outer` 2, the inner index runs 2, 3, 4 for Row and 1, 2 for Column, then
    // 4, 3, 2 and 2, 1 for their inverses.
    int to = by_rows ? blocks : outer;
    int step = 1;
    if (order == BlockSweepOrder::RowInverse || order == BlockSweepOrder::ColumnInverse) {
      std::swap(from, to);
      step = -1;
    }
    for (int inner = from; step > 0 ? inner <= to : inner >= to; inner += step) {
      // In all four orders r <= c, so the sweep stays on or above the diagonal.
      const int r = by_rows ? outer : inner;
      const int c = by_rows ? inner : outer;
      (void)placer.PlaceFirstFitting(state.Matrix, state.DoubleDegree, (r - 1) * length,
                                     (c - 1) * length, &refused);
      if (!GoOn(host, state, n)) {
        // An early stop also clears the progress bar, as the normal end does.
        host.SetProgressValue(0);
        return {PermutationEnd::Stopped, {}};
      }
    }
    host.SetProgressValue(outer);
  }
  host.SetProgressValue(0);
  return {};
}

PermutationRun SweepSuperBlocks(GraphState& state, Host& host, RefusedEdits& refused) {
  LongProcedureGuard guard(state, "ESC");
  if (!guard.acquired()) return Refusal(guard.Refusal().message());
  PermutationPlacer placer(state.PermTable);
  const int n = state.Matrix.size();
  // With n = 200 there are 3 distances, holding 3, 2 and 1 super-blocks. A small matrix can give 0
  // or less, and then the loop does not run.
  const int distances = static_cast<int>(RoundHalfEven(n / 50.0 - 1.0));
  host.SetProgressMaximum(std::max(distances, 1));
  for (int d = 1; d <= distances; ++d) {
    const int rows = static_cast<int>(RoundHalfEven(n / 50.0 - d));
    for (int s = 1; s <= rows; ++s) {
      // Starts afresh for each super-block, so a column used in one does not block the same column
      // in the next.
      std::array<bool, 10> taken{};  // per sub-block column
      for (int a = 1; a <= 46; a += 5) {
        for (int b = 1; b <= 46; b += 5) {
          bool& column_taken = taken[static_cast<std::size_t>((b - 1) / 5)];
          if (!column_taken) {
            // Since `a` grows in the outer loop, the topmost fitting row wins. For s = 1, d = 1, a
            // = 6, b = 11 the offsets are row 5 and column 60.
            column_taken = placer.PlaceFirstFitting(state.Matrix, state.DoubleDegree,
                                                    50 * (s - 1) + a - 1,
                                                    50 * (s + d - 1) + b - 1, &refused) > 0;
          }
          // The yield also comes after sub-blocks skipped because their column is taken.
          if (!GoOn(host, state, n)) {
            host.SetProgressValue(0);
            return {PermutationEnd::Stopped, {}};
          }
        }
      }
    }
    host.SetProgressValue(d);
  }
  host.SetProgressValue(0);
  return {};
}

}  // namespace

// The edits the cell codes refused are reported once the command has
// finished and released the state.
SolveResult SolveMatrixBlocks(GraphState& state, Host& host, int first, int last) {
  RefusedEdits refused;
  SolveResult result = SolveBlocks(state, host, first, last, refused);
  if (result.run.end == PermutationEnd::Finished) refused.Report(host, "Solve Matrix");
  return result;
}

PermutationRun BlockSweep(GraphState& state, Host& host, BlockSweepOrder order) {
  RefusedEdits refused;
  PermutationRun run = SweepBlocks(state, host, order, refused);
  // A stopped or refused run reports no edits; its result alone tells the caller what happened.
  if (run.end == PermutationEnd::Finished)
    refused.Report(host, kSweepNames[static_cast<std::size_t>(order)]);
  return run;
}

PermutationRun SuperBlockSweep(GraphState& state, Host& host) {
  RefusedEdits refused;
  PermutationRun run = SweepSuperBlocks(state, host, refused);
  if (run.end == PermutationEnd::Finished) refused.Report(host, "ESC");
  return run;
}

}  // namespace kelvora
