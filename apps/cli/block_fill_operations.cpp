/*
 * Offers the three block-filling procedures as command-line operations. Each lambda runs its
 * procedure on the context's state and host, and FromRun turns the way the run ended into the
 * Status that the command line acts on.
 */
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "toolbox/fill_spread.h"
#include "toolbox/smart_fill.h"

namespace kelvora::cli {

namespace {

// Only a refused run carries its own reason, so a stopped one gets a fixed text. Any other end
// counts as success.
Status FromRun(const RunResult& run) {
  if (run.end == RunEnd::Refused) return Status::Error(run.refusal);
  if (run.end == RunEnd::Stopped) return Status::Error("stopped before the end.");
  return Status::Ok();
}

}  // namespace

std::vector<Operation> BlockFillOperations() {
  return {
      {"--smart-fill", "",
       "Smart Fill over the square selection set by --select: at most one edge a row, mirrored.",
       true, [](Context& c, const std::string&) { return FromRun(SmartFill(c.state, c.host)); }},
      {"--fill-all-2", "",
       "Smart Fill over every block between the vertex blocks 2..k, column by column.", true,
       [](Context& c, const std::string&) { return FromRun(FillAll2(c.state, c.host)); }},
      {"--fill-spread", "",
       "Fill & Spread over the square selection: fills it and writes the predicted block below.",
       true,
       [](Context& c, const std::string&) { return FromRun(FillAndSpread(c.state, c.host)); }},
  };
}

}  // namespace kelvora::cli
