#pragma once

#include <string>

#include "core/graph_state.h"
#include "core/status.h"

namespace kelvora {

// The matrix data file: N and D as little-endian 16-bit numbers, then the
// N*N cell codes column by column. Written to a temporary file that
// replaces `path` only once it is complete.
Status SaveMatrixFile(const GraphState& state, const std::string& path);

// Reads and checks the whole file before anything changes; a refused file
// leaves the state exactly as it was.
Status LoadMatrixFile(GraphState& state, Host& host, const std::string& path);

// The text adjacency list: "N,D", then one line per vertex listing every
// column whose cell is exactly 1, each followed by a comma; CR LF endings.
Status ExportMatrixText(const GraphState& state, const std::string& path);

// Reads the fields as one stream (a zero or empty field ends a vertex), sets
// the listed cells to 1 and recomputes every count.
Status ImportMatrixText(GraphState& state, Host& host, const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder,
// so that a failure never leaves a half-written file under that name.
Status WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace kelvora
