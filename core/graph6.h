#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/graph_state.h"
#include "core/status.h"

namespace kelvora {

// The graph6 and sparse6 formats of nauty and the tools built on it (geng,
// showg, SageMath, networkx). A file holds one graph per line, each line
// ended by "\n"; a line may start with the header ">>graph6<<" or
// ">>sparse6<<", and a sparse6 line is told by its leading ':'. Every byte
// of a graph lies in 63..126. Sizes 2..3250 are read; the writers use the
// shortest size form (one byte up to 62 vertices, four bytes above).
enum class GraphFormat { Graph6, Sparse6 };

// The most a reader takes from a file. One graph of 3250 vertices is about
// 880 kB in graph6; a file of many small graphs may be longer.
inline constexpr std::size_t kGraph6MaxBytes = std::size_t{256} << 20;  // 256 MiB

// How many graphs a text holds: its lines that are not empty (a line of
// only "\r" counts as empty). `name` is the file's name for messages; a
// text without any graph is refused.
Status CountGraph6Graphs(std::string_view text, const std::string& name, int& count);

// Installs graph `index` (1-based) of a graph6/sparse6 text: N from the
// graph, D from N as the size box derives it, the edges set in both halves
// and every count recomputed, byte for byte what importing the same graph
// as a text adjacency list gives. The graph's line is checked completely
// before anything changes; a refusal says what and on which line, and
// leaves N, D and the matrix exactly as they were. Loops are refused;
// an edge listed twice in sparse6 is one edge.
Status ImportGraph6Bytes(GraphState& state, Host& host, std::string_view text, int index,
                         const std::string& name);

// The same for a file, read with a bound of kGraph6MaxBytes.
Status ImportGraph6File(GraphState& state, Host& host, const std::string& path, int index);
Status CountGraph6File(const std::string& path, int& count);

// The graph of the cells coded exactly 1 (the graph a text export lists)
// as one line of the format, "\n" included, without header. An
// unsymmetric edge set is no undirected graph and is refused.
Status EncodeGraph(const CellMatrix& matrix, GraphFormat format, std::string& line);

// Writes EncodeGraph's line through WriteFileSafely: a refused or failed
// export leaves no file under the name (and an existing one as it was).
Status ExportGraph6File(const GraphState& state, const std::string& path, GraphFormat format);

}  // namespace kelvora
