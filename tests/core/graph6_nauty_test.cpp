// The graph6 and sparse6 files against nauty's own tools (geng, showg,
// copyg, labelg), and kelvora-cli in pipes with them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/graph6.h"
#include "core/matrix_files.h"
#include "tests/core/recording_host.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::ReadBytes;
using testing::RecordingHost;
using testing::TemporaryFolder;
using testing::WriteBytes;

struct Shell {
  int status = -1;
  std::string out;
};

// Runs a command line of sh and keeps its output.
Shell RunShell(const std::string& command) {
  Shell result;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A tool of nauty by its Debian name (nauty-geng) or its own (geng).
std::string Tool(const std::string& name) {
  for (const std::string& candidate : {"nauty-" + name, name}) {
    if (RunShell("command -v " + candidate + " >/dev/null 2>&1").status == 0) return candidate;
  }
  ADD_FAILURE() << "nauty's " << name << " is not installed (scripts/install-deps.sh)";
  return "false";
}

const std::string kCli = KELVORA_CLI_BINARY;

// The neighbour lists (0-based) of each graph that showg -q prints: the
// size, then "i : a b c;" for every vertex, possibly wrapped over lines.
std::vector<std::vector<std::vector<int>>> ShowgGraphs(const std::string& text) {
  std::vector<std::vector<std::vector<int>>> graphs;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    const int n = std::stoi(token);
    std::vector<std::vector<int>> graph(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) {
      in >> token;  // "v"
      in >> token;  // ":"
      while (in >> token) {
        const bool last = token.back() == ';';
        if (last) token.pop_back();
        if (!token.empty()) graph[static_cast<std::size_t>(v)].push_back(std::stoi(token));
        if (last) break;
      }
    }
    graphs.push_back(graph);
  }
  return graphs;
}

// The neighbour lists (0-based) of a matrix: the cells with an odd code,
// an edge plus two for each common neighbour (a triangle's edges are 3).
std::vector<std::vector<int>> NeighbourLists(const CellMatrix& matrix) {
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(matrix.size()));
  for (int r = 1; r <= matrix.size(); ++r) {
    for (int c = 1; c <= matrix.size(); ++c) {
      if (r != c && matrix(r, c) % 2 == 1) lists[static_cast<std::size_t>(r - 1)].push_back(c - 1);
    }
  }
  return lists;
}

CellMatrix RandomTriangleFree(int n, int edges, unsigned seed) {
  CellMatrix matrix(n);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  for (int added = 0; added < edges;) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (a != b && matrix(a, b) == 0 && matrix.ToggleEdge(a, b) == EditResult::Done) ++added;
  }
  return matrix;
}

TEST(Graph6NautyTest, GraphsFromGengImportAsShowgDescribesThem) {
  TemporaryFolder folder;
  const std::string g6 = folder.File("g6.g6");
  const std::string s6 = folder.File("g6.s6");
  // Every graph on 6 vertices, and some triangle-free ones on 20.
  ASSERT_EQ(RunShell(Tool("geng") + " -q 6 > " + g6 + " && " + Tool("geng") +
                     " -q -t 20 8:8 | head -50 >> " + g6)
                .status,
            0);
  ASSERT_EQ(RunShell(Tool("copyg") + " -q -s " + g6 + " " + s6).status, 0);
  const Shell shown = RunShell(Tool("showg") + " -q " + g6);
  ASSERT_EQ(shown.status, 0);
  const auto expected = ShowgGraphs(shown.out);
  ASSERT_EQ(expected.size(), 156u + 50u);
  for (const std::string& path : {g6, s6}) {
    int count = 0;
    ASSERT_TRUE(CountGraph6File(path, count));
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    for (int k = 1; k <= count; ++k) {
      GraphState state;
      RecordingHost host;
      ASSERT_TRUE(ImportGraph6File(state, host, path, k)) << path << " " << k;
      const auto& graph = expected[static_cast<std::size_t>(k - 1)];
      ASSERT_EQ(state.GraphSize, static_cast<int>(graph.size()));
      EXPECT_EQ(NeighbourLists(state.Matrix), graph) << path << " graph " << k;
      // Byte for byte what a text import of the same lists gives, also
      // where triangles make the counts depend on the order of the scan.
      const int n = static_cast<int>(graph.size());
      std::string text =
          std::to_string(n) + "," + std::to_string(ChooseSize(n)->DoubleDegree) + "\r\n";
      for (const std::vector<int>& around : graph) {
        for (int v : around) text += std::to_string(v + 1) + ",";
        text += "\r\n";
      }
      GraphState from_text;
      ASSERT_TRUE(ImportMatrixTextBytes(from_text, host, text, "lists.txt"));
      EXPECT_EQ(state.Matrix, from_text.Matrix) << path << " graph " << k;
      EXPECT_EQ(state.DoubleDegree, from_text.DoubleDegree);
    }
  }
}

TEST(Graph6NautyTest, ShowgAndCopygReadWhatWeWrite) {
  TemporaryFolder folder;
  std::vector<CellMatrix> graphs = {RandomTriangleFree(7, 5, 1), RandomTriangleFree(16, 14, 2),
                                    RandomTriangleFree(63, 60, 3),
                                    RandomTriangleFree(400, 3000, 4)};
  for (std::size_t g = 0; g < graphs.size(); ++g) {
    for (GraphFormat format : {GraphFormat::Graph6, GraphFormat::Sparse6}) {
      std::string line;
      ASSERT_TRUE(EncodeGraph(graphs[g], format, line));
      const std::string path = folder.File("ours");
      WriteBytes(path, line);
      const Shell shown = RunShell(Tool("showg") + " -q " + path);
      ASSERT_EQ(shown.status, 0);
      const auto read = ShowgGraphs(shown.out);
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0], NeighbourLists(graphs[g])) << g;
      // nauty's own writer gives the same bytes for the same graph.
      const Shell copied = RunShell(Tool("copyg") + " -q " +
                                    (format == GraphFormat::Sparse6 ? "-s " : "-g ") + path);
      EXPECT_EQ(copied.out, line) << g;
    }
  }
  // Every line that nauty writes for the triangle-free graphs on 8
  // vertices and for some on 16 (the sizes whose sparse6 padding needs
  // care) is the line we write for the graph we read from it.
  const std::string tf = folder.File("tf.g6");
  ASSERT_EQ(RunShell(Tool("geng") + " -q -t 8 > " + tf + " && " + Tool("geng") +
                     " -q -t 16 6:8 | head -300 >> " + tf)
                .status,
            0);
  std::istringstream g6_lines(ReadBytes(tf));
  std::istringstream s6_lines(RunShell(Tool("copyg") + " -q -s " + tf).out);
  std::string g6_line;
  std::string s6_line;
  int compared = 0;
  for (int k = 1; std::getline(g6_lines, g6_line) && std::getline(s6_lines, s6_line); ++k) {
    GraphState state;
    RecordingHost host;
    ASSERT_TRUE(ImportGraph6File(state, host, tf, k));
    std::string line;
    ASSERT_TRUE(EncodeGraph(state.Matrix, GraphFormat::Graph6, line));
    EXPECT_EQ(line, g6_line + "\n") << k;
    ASSERT_TRUE(EncodeGraph(state.Matrix, GraphFormat::Sparse6, line));
    EXPECT_EQ(line, s6_line + "\n") << k;
    ++compared;
  }
  EXPECT_GT(compared, 300);
}

TEST(Graph6NautyTest, ACanonicalLabellingShowsTheSameGraph) {
  // The Petersen graph numbered around its outer pentagon, and the same
  // graph renumbered and exported by us: labelg gives one canonical form.
  TemporaryFolder folder;
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(ImportGraph6Bytes(state, host, "IheA@GUAo\n", 1, "p.g6"));
  const int order[] = {7, 3, 10, 1, 5, 9, 2, 8, 4, 6};
  for (int i = 0; i < 10; ++i) {
    const int a = i + 1;
    const int b = order[i];
    if (a != b) {
      ASSERT_EQ(state.Matrix.SwapRows(a, b), EditResult::Done);
      ASSERT_EQ(state.Matrix.SwapColumns(a, b), EditResult::Done);
    }
  }
  const std::string ours = folder.File("ours.s6");
  ASSERT_TRUE(ExportGraph6File(state, ours, GraphFormat::Sparse6));
  const std::string reference = folder.File("reference.g6");
  WriteBytes(reference, "IheA@GUAo\n");
  const Shell a = RunShell(Tool("labelg") + " -q " + ours + " | " + Tool("copyg") + " -q -g");
  const Shell b = RunShell(Tool("labelg") + " -q " + reference);
  ASSERT_EQ(a.status, 0);
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
}

TEST(Graph6NautyTest, TheCommandLineToolReadsAndWritesPipes) {
  // The triangle-free graphs on 6 vertices: with a triangle, the counts of
  // its cells make the edge cells unsymmetric (as a text import does).
  TemporaryFolder folder;
  const std::string g5 = folder.File("g6.g6");
  ASSERT_EQ(RunShell(Tool("geng") + " -q -t 6 > " + g5).status, 0);
  std::istringstream lines(ReadBytes(g5));
  std::vector<std::string> expected;
  for (std::string line; std::getline(lines, line);) expected.push_back(line + "\n");
  ASSERT_EQ(expected.size(), 38u);
  for (int k : {1, 7, 38}) {
    const Shell g6 = RunShell(Tool("geng") + " -q -t 6 | " + kCli + " --import-graph6 -," +
                              std::to_string(k) + " --export-graph6 -");
    EXPECT_EQ(g6.status, 0);
    EXPECT_EQ(g6.out, expected[static_cast<std::size_t>(k - 1)]) << k;
    const Shell s6 = RunShell(kCli + " --import-graph6 " + g5 + "," + std::to_string(k) +
                              " --export-sparse6 - | " + Tool("copyg") + " -q -g");
    EXPECT_EQ(s6.out, expected[static_cast<std::size_t>(k - 1)]) << k;
  }
  // The first graph when no number is given; errors name the line.
  EXPECT_EQ(RunShell(kCli + " --import-graph6 " + g5 + " --export-graph6 -").out, expected[0]);
  const Shell beyond = RunShell(kCli + " --import-graph6 " + g5 + ",39 2>&1");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.out.find("holds 38 graphs; there is no graph 39"), std::string::npos)
      << beyond.out;
  // A graph number 0 stops the run before anything is written.
  const std::string saved = folder.File("saved.mdf");
  const Shell zero =
      RunShell(kCli + " --size 5 --save " + saved + " --import-graph6 " + g5 + ",0 2>&1");
  EXPECT_EQ(zero.status, 1);
  EXPECT_NE(zero.out.find("there is no graph 0"), std::string::npos) << zero.out;
  EXPECT_FALSE(std::filesystem::exists(saved));
  const Shell bad = RunShell("printf 'D?!\\n' | " + kCli + " --import-graph6 - 2>&1");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("'standard input', line 1: the byte 0x21"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace kelvora
