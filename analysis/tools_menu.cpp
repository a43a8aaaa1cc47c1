/*
 * Names the Tools menu entries and runs the chosen one on the graph state. The returned follow-up
 * tells the caller whether the matrix must be redrawn; an unknown index does nothing.
 */
#include "analysis/tools_menu.h"

#include "analysis/arrange.h"
#include "analysis/gauss.h"
#include "analysis/verify.h"
#include "core/selection.h"

namespace kelvora {

const char* ToolsMenuCaption(int index) {
  switch (index) {
    case kToolsVerifyMatrix:
      return "Verify matrix";
    case kToolsArrangeMatrix:
      return "Arrange matrix";
    case kToolsGaussReduction:
      return "Gauss reduction";
    default:
      return "";
  }
}

ToolsFollowUp RunToolsCommand(GraphState& state, Host& host, int index) {
  switch (index) {
    case kToolsVerifyMatrix:
      // A hidden selection (after a new size or a load), or one left wholly
      // outside a smaller matrix, is no section.
      if (!state.SelectionVisible || state.SelRows <= 1 || state.SelCols <= 1 ||
          !SelectionInsideMatrix(state)) {
        VerifyMatrix(state, host);
      } else {
        // Reached only with a visible selection inside the matrix of at least two rows and two
        // columns; a single row or column verifies the whole matrix.
        SectionSummary(state, host);
      }
      return ToolsFollowUp::None;
    case kToolsArrangeMatrix: {
      const Status status = ArrangeMatrix(state);
      ReportStatus(state, host, status);
      // The status is reported either way, but only a successful arrangement asks for a redraw.
      return status ? ToolsFollowUp::RedrawMatrix : ToolsFollowUp::None;
    }
    case kToolsGaussReduction:
      ReportStatus(state, host, GaussReduction(state, host));
      return ToolsFollowUp::None;
    default:
      return ToolsFollowUp::None;
  }
}

}  // namespace kelvora
