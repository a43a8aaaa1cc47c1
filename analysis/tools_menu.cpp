#include "analysis/tools_menu.h"

#include "analysis/arrange.h"
#include "analysis/gauss.h"
#include "analysis/verify.h"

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

namespace {

void ShowRefusal(Host& host, const Status& status) {
  if (!status) host.ShowMessage(status.message(), "", MessageIcon::None, MessageButtons::Ok);
}

}  // namespace

ToolsFollowUp RunToolsCommand(GraphState& state, Host& host, int index) {
  switch (index) {
    case kToolsVerifyMatrix:
      if (state.SelRows <= 1 || state.SelCols <= 1) {
        VerifyMatrix(state, host);
      } else {
        SectionSummary(state, host);
      }
      return ToolsFollowUp::None;
    case kToolsArrangeMatrix: {
      const Status status = ArrangeMatrix(state);
      ShowRefusal(host, status);
      return status ? ToolsFollowUp::RedrawMatrix : ToolsFollowUp::None;
    }
    case kToolsGaussReduction:
      ShowRefusal(host, GaussReduction(state, host));
      return ToolsFollowUp::None;
    default:
      return ToolsFollowUp::None;
  }
}

}  // namespace kelvora
