/*
 * Prints the status bar's panels as text, one per line.
 */
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "view/status_text.h"

namespace kelvora::cli {

std::vector<Operation> ViewOperations() {
  return {
      {"--status", "",
       "Prints the status bar's cursor, selection and node count panels for the selection.", true,
       [](Context& c, const std::string&) {
         // The count is stored before the texts are built, because they are given nothing but the
         // state and would otherwise see an older count.
         c.state.NodeCount = CountSelectedNodes(c.state);
         c.out << PositionPanelText(c.state) << "\n"
               << SelectionPanelText(c.state) << "\n"
               << NodesPanelText(c.state) << "\n";
         return Status::Ok();
       }},
  };
}

}  // namespace kelvora::cli
