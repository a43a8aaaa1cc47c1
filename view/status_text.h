#pragma once

#include <cstdint>
#include <string>

#include "core/graph_state.h"

namespace kelvora {

// The keys of the status bar panels, in their order.
inline constexpr const char* kPositionPanel = "Position";
inline constexpr const char* kSelectionPanel = "Selection";
inline constexpr const char* kNodesPanel = "Nodes";
inline constexpr const char* kStatusPanel = "Status";

// Panel texts; each ends in two spaces.
inline constexpr const char* kStartPositionText = "Position: (1,1)  ";
inline constexpr const char* kStartSelectionText = "Selection: 1x1  ";
inline constexpr const char* kStartNodesText = "Nodes: 0  ";
inline constexpr const char* kStatusReadyText = "Status: Ready  ";
inline constexpr const char* kStatusWorkingText = "Status: Working... Please wait...  ";
// What a refresh of the panels writes into "Status" (without the prefix).
inline constexpr const char* kRefreshedStatusText = "Ready  ";

// The cells coded exactly 1 inside the selection, one per cell (an edge
// whose two cells both lie inside counts twice). An extent of 0 selects
// nothing and counts 0.
std::int32_t CountSelectedNodes(const GraphState& state);

std::string PositionPanelText(const GraphState& state);
// Columns first, then rows.
std::string SelectionPanelText(const GraphState& state);
std::string NodesPanelText(const GraphState& state);

}  // namespace kelvora
