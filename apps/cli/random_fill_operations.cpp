/*
 * Offers Random Fill as a command-line operation: the trial count is parsed, the fill runs on the
 * shared state, and the figures are then read back from the labels the host keeps. The fill must
 * come first, as it is what sets those labels.
 */
#include <string>
#include <vector>

#include "analysis/properties.h"
#include "apps/cli/cli.h"
#include "toolbox/random_fill.h"

namespace kelvora::cli {

namespace {

Status RunRandomFill(Context& context, const std::string& argument) {
  std::int32_t trials = 0;
  if (Status status = ParseTrialCount(argument, trials); !status) return status;
  const RunResult run = RandomFillWithTrials(context.state, context.host, trials);
  if (run.end == RunEnd::Refused) return Status::Error(run.refusal);
  if (run.end == RunEnd::Stopped) return Status::Error("stopped before the end.");
  context.host.FinishProgress();
  // The two figures that Random Fill leaves in the properties panel.
  const std::map<int, std::string>& labels = context.host.PropertyLabels();
  for (int value : {kEdgesValue, kCompletionValue}) {
    const auto found = labels.find(value);
    // The caption index is one below the value index. A figure with no label prints "-" instead of
    // failing.
    context.out << PropertyCaption(value - 1) << ' '
                << (found == labels.end() ? std::string("-") : found->second) << '\n';
  }
  return Status::Ok();
}

}  // namespace

std::vector<Operation> RandomFillOperations() {
  return {
      {"--random-fill", "T",
       "Random Fill of the selection, T trials per candidate; prints the figures it leaves.",
       true, RunRandomFill, false,
       [](const std::string& argument, LineCheck&) {
         // The parsed count is dropped; using the same parser as the run makes both accept the
         // same arguments.
         std::int32_t trials = 0;
         return ParseTrialCount(argument, trials);
       }},
  };
}

}  // namespace kelvora::cli
