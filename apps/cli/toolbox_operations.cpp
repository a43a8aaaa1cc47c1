/*
 * Runs the whole-matrix scans as operations: one fills in edges, the other only reports a count.
 * Both translate the end of their run through FromRun, so a refusal or a stop reaches the caller
 * as an error.
 */
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "toolbox/matrix_scans.h"

namespace kelvora::cli {

namespace {

Status FromRun(const RunResult& run) {
  if (run.end == RunEnd::Refused) return Status::Error(run.refusal);
  if (run.end == RunEnd::Stopped) return Status::Error("stopped before the end.");
  return Status::Ok();
}

Status RunAutoComplete(Context& context, const std::string&) {
  return FromRun(AutoComplete(context.state, context.host));
}

Status RunVacancies(Context& context, const std::string&) {
  const VacancyCount result = CountVacancies(context.state, context.host, /*report_progress=*/true);
  // An unfinished count is not printed, since it would be mistaken for the total. The progress
  // display is finished before the number goes out.
  if (Status status = FromRun(result.run); !status) return status;
  context.host.FinishProgress();
  context.out << result.count << '\n';
  return Status::Ok();
}

}  // namespace

std::vector<Operation> ToolboxOperations() {
  return {
      {"--autocomplete", "", "Places, row by row, every edge that still fits (AutoComplete).",
       true, RunAutoComplete},
      {"--vacancies", "", "Prints the number of cells where an edge could still go.", true,
       RunVacancies},
  };
}

}  // namespace kelvora::cli
