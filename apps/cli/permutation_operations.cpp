/*
 * Turns the permutation commands into command-line operations. A handler runs a command on the
 * context's state and host, prints what it found to the context's output, and FromRun maps the way
 * a run ended to the status handed back. Arguments that need parsing have a separate check that
 * leaves the state alone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "permutation/permutation_commands.h"
#include "permutation/permutation_file.h"

namespace kelvora::cli {

namespace {

// Only a finished run counts as success; a refusal passes on the run's own text, while stopping
// and cancelling get fixed ones.
Status FromRun(const PermutationRun& run) {
  switch (run.end) {
    case PermutationEnd::Finished:
      return Status::Ok();
    case PermutationEnd::Refused:
      return Status::Error(run.refusal);
    case PermutationEnd::Stopped:
      return Status::Error("stopped before the end.");
    case PermutationEnd::Cancelled:
      return Status::Error("cancelled.");
  }
  return Status::Ok();
}

Status Load(Context& context, const std::string& path) {
  if (Status status = LoadPermutationFile(context.state, path); !status) return status;
  context.out << static_cast<int>(context.state.PermCount) << " permutations of length "
              << static_cast<int>(context.state.PermLength) << '\n';
  return Status::Ok();
}

Status Put(Context& context, const std::string&) {
  // Zero or less means nothing was placed; that prints "-" and still counts as success.
  const int p = PutPermutation(context.state, context.host);
  context.out << (p > 0 ? std::to_string(p) : std::string("-")) << '\n';
  return Status::Ok();
}

Status Solve(Context& context, const std::string& argument) {
  std::vector<long long> values;
  if (Status status = ParseIntegers(argument, 2, values); !status) return status;
  auto index = [](long long value) {
    // Clamping comes before the narrowing to int, so a huge value keeps its meaning: 5000000000
    // becomes 256 instead of wrapping to 705032704.
    return static_cast<int>(std::clamp<long long>(value, -1, 256));  // clamped again to 0..L
  };
  SolveResult result =
      SolveMatrixBlocks(context.state, context.host, index(values[0]), index(values[1]));
  context.host.FinishProgress();
  // The log is printed before the end of the run is judged, so the entries it holds appear even
  // when the status is an error.
  for (const SolveEntry& entry : result.log) {
    context.out << entry.row << ',' << entry.col << '='
                << (entry.permutation > 0 ? std::to_string(entry.permutation) : std::string("-"))
                << '\n';
  }
  return FromRun(result.run);
}

// Tests only that two integers can be read; their range needs no check because Solve clamps them.
Status CheckSolve(const std::string& argument, LineCheck&) {
  std::vector<long long> values;
  return ParseIntegers(argument, 2, values);
}

Operation Sweep(const char* name, const char* help, PermutationRun (*sweep)(GraphState&, Host&)) {
  // The function pointer is captured by value, since the lambda outlives this call.
  return {name, "", help, true,
          [sweep](Context& c, const std::string&) { return FromRun(sweep(c.state, c.host)); }};
}

}  // namespace

std::vector<Operation> PermutationOperations() {
  return {
      {"--perm-load", "FILE", "Loads a permutation file and prints how many it holds.", false,
       Load, false, CheckFileName},
      {"--perm-put", "", "Places the first permutation that fits at the cursor; prints it or -.",
       true, Put},
      {"--solve", "FIRST,LAST",
       "Solve Matrix for block rows FIRST..LAST; prints i,j=p (or i,j=-) per block.", true,
       Solve, false, CheckSolve},
      Sweep("--rs", "Row sweep of the permutations over the blocks of five (RS).", RowSweep),
      Sweep("--cs", "Column sweep (CS).", ColumnSweep),
      Sweep("--rsi", "Row sweep from the right (RSI).", RowSweepInverse),
      Sweep("--csi", "Column sweep from the diagonal up (CSI).", ColumnSweepInverse),
      Sweep("--esc", "Super-block sweep over blocks of fifty (ESC).", SuperBlockSweep),
  };
}

}  // namespace kelvora::cli
