#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/graph_state.h"
#include "core/status.h"

namespace kelvora {

// The most a reader takes from a file: a matrix data file of the largest
// size, and a generous bound for a text adjacency list (an export of the
// complete graph on 3250 vertices takes about 49 MB).
inline constexpr std::size_t kMatrixFileMaxBytes =
    4 + std::size_t{GraphState::kMaxSize} * std::size_t{GraphState::kMaxSize};
inline constexpr std::size_t kMatrixTextMaxBytes = std::size_t{64} << 20;  // 64 MiB

// The matrix data file: N and D as little-endian 16-bit numbers, then the
// N*N cell codes column by column. Saved through WriteFileSafely.
Status SaveMatrixFile(const GraphState& state, const std::string& path);

// Reads and checks the file before anything changes; a refused file leaves
// the state exactly as it was. Bytes after the cell block are ignored, and
// never more than kMatrixFileMaxBytes are read.
Status LoadMatrixFile(GraphState& state, Host& host, const std::string& path);

// The same for the bytes of a file already read; `name` is the file's name
// for messages.
Status LoadMatrixBytes(GraphState& state, Host& host, std::string_view bytes,
                       const std::string& name);

// The text adjacency list: "N,D", then one line per vertex listing every
// column whose cell is exactly 1, each followed by a comma; CR LF endings.
Status ExportMatrixText(const GraphState& state, const std::string& path);

// The first line holds N and D (and may end with a comma). The fields after
// it are read as one stream in which a zero or empty field ends a vertex;
// the listed cells are set to 1 and every count is recomputed. Only blank
// lines may follow the last vertex. A file longer than kMatrixTextMaxBytes
// is refused.
Status ImportMatrixText(GraphState& state, Host& host, const std::string& path);

// The same for a text already read; `name` is the file's name for messages.
Status ImportMatrixTextBytes(GraphState& state, Host& host, std::string_view text,
                             const std::string& name);

}  // namespace kelvora
