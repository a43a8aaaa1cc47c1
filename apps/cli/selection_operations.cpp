/*
 * Makes the selection's keyboard commands available as operations, with one more that prints cell
 * codes. The lambdas act on whatever selection the state holds at the time, so earlier operations
 * decide which cells they touch.
 */
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "core/selection.h"
#include "mainwindow/selection_keys.h"

namespace kelvora::cli {

namespace {

Status FromRun(const RunResult& result) {
  // Only a refusal becomes an error; a run that ended in another way reports success.
  return result.end == RunEnd::Refused ? Status::Error(result.refusal) : Status::Ok();
}

}  // namespace

std::vector<Operation> SelectionOperations() {
  return {
      {"--space", "",
       "Places, row by row over the selection, every edge that still fits (the Space key).", true,
       [](Context& c, const std::string&) {
         return FromRun(PlaceSelectionEdges(c.state, c.host));
       }},
      {"--delete", "", "Removes every edge of the selection (the Delete key).", true,
       [](Context& c, const std::string&) {
         return FromRun(RemoveSelectionEdges(c.state, c.host));
       }},
      {"--codes", "",
       "Prints the cell codes of the selection inside the matrix, a line a row, tab-separated.",
       true,
       [](Context& c, const std::string&) {
         // The text goes out exactly as built; no line end is added here.
         c.out << SelectionCodesText(c.state);
         return Status::Ok();
       }},
  };
}

}  // namespace kelvora::cli
