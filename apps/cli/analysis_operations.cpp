/*
 * Offers the analysis procedures as command-line operations. Verification goes through the Tools
 * menu handler, which chooses between matrix and selection; Gauss reduction and arranging are
 * called directly, so their Status decides whether the run goes on. The properties are first
 * collected in a LabelHost and then printed.
 */
#include <map>
#include <string>
#include <vector>

#include "analysis/arrange.h"
#include "analysis/gauss.h"
#include "analysis/properties.h"
#include "analysis/tools_menu.h"
#include "apps/cli/cli.h"

namespace kelvora::cli {

namespace {

// Keeps the values that the procedures write into the properties panel.
class LabelHost : public Host {
 public:
  void SetPropertyLabel(int index, const std::string& text) override { labels[index] = text; }
  std::map<int, std::string> labels;
};

Status PrintProperties(Context& context, const std::string&) {
  // A host local to the call collects the labels. The initial ones are written first, so that
  // UpdateProperties can overwrite them.
  LabelHost labels;
  WriteInitialPropertyLabels(context.state, labels);
  UpdateProperties(context.state, labels);
  // Captions sit two indices apart, with the value of each at the index after it; a value nobody
  // wrote prints as empty text.
  for (int caption = kSizeCaption; caption <= kCompletionCaption; caption += 2) {
    context.out << PropertyCaption(caption) << ' ' << labels.labels[caption + 1] << '\n';
  }
  return Status::Ok();
}

}  // namespace

std::vector<Operation> AnalysisOperations() {
  return {
      {"--verify", "",
       "Verifies the matrix, or summarises the selection when it is at least 2 x 2.", true,
       [](Context& c, const std::string&) {
         // What the scan finds shows only in the printed text: the operation returns Ok even when
         // the matrix has faulty rows.
         RunToolsCommand(c.state, c.host, kToolsVerifyMatrix);
         return Status::Ok();
       }},
      {"--props", "", "Prints the figures of the graph properties panel.", true, PrintProperties},
      {"--gauss", "", "Prints the determinant of the adjacency matrix by Gauss reduction.", true,
       [](Context& c, const std::string&) { return GaussReduction(c.state, c.host); }},
      {"--arrange", "", "Renumbers the vertices into the canonical form.", true,
       [](Context& c, const std::string&) { return ArrangeMatrix(c.state); }},
  };
}

}  // namespace kelvora::cli
