#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/graph_state.h"
#include "tests/analysis/test_graphs.h"
#include "tests/core/recording_host.h"

namespace kelvora::testing {

// A workbench state holding the graph, installed as a loaded file would be.
inline GraphState GraphOf(int n, const std::vector<Edge>& edges, int double_degree = 0) {
  GraphState state;
  RecordingHost host;
  EXPECT_TRUE(InstallMatrix(state, host, FromEdges(n, edges), double_degree));
  return state;
}

}  // namespace kelvora::testing
