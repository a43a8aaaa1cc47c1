/*
 * Builds the undo and redo entries of the command table. Both lambdas go through the one history
 * object in the context, so a redo finds what an undo on the same context left there.
 */
#include <string>
#include <vector>

#include "apps/cli/cli.h"

namespace kelvora::cli {

std::vector<Operation> HistoryOperations() {
  Operation undo{"--undo", "", "Takes back the newest operation that changed the matrix.", true,
                 [](Context& context, const std::string&) {
                   return context.history.Undo(context.state, context.host);
                 },
                 true};
  Operation redo{"--redo", "", "Does again what the last --undo took back.", true,
                 [](Context& context, const std::string&) {
                   return context.history.Redo(context.state, context.host);
                 },
                 true};
  return {undo, redo};
}

}  // namespace kelvora::cli
