#pragma once

#include "core/graph_state.h"
#include "core/host.h"

namespace kelvora {

// The items of the Tools menu, by their index.
enum ToolsMenuItem : int {
  kToolsVerifyMatrix = 1,    // "Verify matrix"
  kToolsArrangeMatrix = 2,   // "Arrange matrix"
  kToolsGaussReduction = 3,  // "Gauss reduction"
};

// The captions of the Tools menu, by index; empty for an unknown index.
const char* ToolsMenuCaption(int index);

// What the menu handler does once the command has run.
enum class ToolsFollowUp {
  None,
  RedrawMatrix,  // the matrix was renumbered
};

// The Tools menu click: item 1 verifies the whole matrix, or summarises the
// selection when it is shown, at least 2 x 2, dragged down and right and
// at least partly inside the matrix; item 2
// arranges the matrix; item 3 runs Gauss reduction. A command refused
// because another long procedure runs shows why in a message box.
ToolsFollowUp RunToolsCommand(GraphState& state, Host& host, int index);

}  // namespace kelvora
