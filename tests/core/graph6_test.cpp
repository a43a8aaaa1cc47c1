/*
 * Checks the reading and writing of graph6 and sparse6 lines, mainly by comparing them with the
 * text adjacency format. An edge list goes through AdjacencyText and TextImported to give an
 * expected GraphState, and the same graph read from its encoded line must give the same size, D
 * and cells. The other direction encodes a matrix and compares it with a known line, or reads it
 * back. The refusal tests first put a small graph into the state, then check that a failed import
 * leaves it there and that a failed export touches no file. Vertices count from 1 in the edge
 * lists and from 0 inside the encoded lines.
 */
#include "core/graph6.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/matrix_files.h"
#include "tests/core/recording_host.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::ReadBytes;
using testing::RecordingHost;
using testing::TemporaryFolder;
using testing::WriteBytes;

using Edges = std::vector<std::pair<int, int>>;

// The text adjacency list of a graph (each edge under both endpoints), as
// the text export writes it; D as the size box derives it from N.
std::string AdjacencyText(int n, const Edges& edges) {
  // One extra row and column let vertices 1..n index directly; row and column 0 stay unused.
  std::vector<std::vector<bool>> adjacent(static_cast<std::size_t>(n + 1),
                                          std::vector<bool>(static_cast<std::size_t>(n + 1)));
  // Both directions are marked, so an edge may be given in either order, and a repeated edge still
  // yields one entry. Reading the table back row by row also puts the neighbours in ascending
  // order, whatever the order of the list.
  for (auto [a, b] : edges) {
    adjacent[a][b] = true;
    adjacent[b][a] = true;
  }
  // The result of ChooseSize is dereferenced unchecked, so n must lie in 2..3250.
  std::string text = std::to_string(n) + "," + std::to_string(ChooseSize(n)->DoubleDegree) + "\r\n";
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n; ++c) {
      // Each neighbour carries its own trailing comma, so a vertex without edges gives an empty
      // line. For n = 3 and the edge 1-2 the lines after the first are "2,", "1," and an empty
      // one.
      if (adjacent[r][c]) text += std::to_string(c) + ",";
    }
    text += "\r\n";
  }
  return text;
}

// The state a text import of the graph gives.
GraphState TextImported(int n, const Edges& edges) {
  // A refused import is reported as a test failure, but the state is still returned, so the
  // caller's comparisons run and may fail as well.
  GraphState state;
  RecordingHost host;
  EXPECT_TRUE(ImportMatrixTextBytes(state, host, AdjacencyText(n, edges), "graph.txt"));
  return state;
}

// Bits written as '0'/'1' in the six-bit characters of the formats.
std::string SixBitText(std::string bits) {
  while (bits.size() % 6 != 0) bits += '1';
  // The bits were filled up with 1s to a multiple of six above. Each group becomes one character
  // by adding 63: "0000" is padded to 000011, which is 3, and gives character 66, 'B'.
  std::string text;
  for (std::size_t i = 0; i < bits.size(); i += 6) {
    text += static_cast<char>(63 + std::stoi(bits.substr(i, 6), nullptr, 2));
  }
  return text;
}

// Fifteen edges, three at each vertex, and no triangle, so each edge cell keeps code 1 and the
// graph can be written back.
Edges PetersenNumberedAroundThePentagon() {
  // The outer pentagon 1..5, the spokes 1-6, 2-7, ..., the inner pentagram
  // 6-8-10-7-9-6.
  return {{1, 2}, {2, 3},  {3, 4}, {4, 5},  {5, 1},  {1, 6}, {2, 7}, {3, 8},
          {4, 9}, {5, 10}, {6, 8}, {8, 10}, {10, 7}, {7, 9}, {9, 6}};
}

// A graph with no triangle: each edge on a cell without a common neighbour.
CellMatrix RandomTriangleFree(int n, int edges, unsigned seed) {
  // Random pairs are drawn until enough edges are placed. A pair is skipped when both ends are
  // equal or its cell is not 0, which covers existing edges and pairs with a common neighbour. The
  // loop has no other exit, so the number of edges must be reachable for this n. The fixed seed
  // repeats the same graph from run to run with one standard library.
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

// The size is read before the matrix is moved into InstallMatrix. D comes from ChooseSize, as in
// AdjacencyText, so states built both ways agree on it.
GraphState StateOf(CellMatrix matrix) {
  GraphState state;
  Host host;
  const int n = matrix.size();
  EXPECT_TRUE(InstallMatrix(state, host, std::move(matrix), ChooseSize(n)->DoubleDegree));
  return state;
}

// The returned line includes its final "\n", which callers must count when they compare text or
// length.
std::string Encoded(const CellMatrix& matrix, GraphFormat format) {
  std::string line;
  EXPECT_TRUE(EncodeGraph(matrix, format, line));
  return line;
}

// "DQc" shows the graph6 reading: D is 68 - 63 = 5 vertices, Q and c give the bits 010010 100100.
// Taken column by column above the diagonal they are 0, 10, 010, 1001 and two padding bits, which
// sets 0-2, 1-3, 0-4 and 3-4. In sparse6 ":DaY" each group has one step bit and three vertex bits:
// 1 000, 1 001, 1 010 give 0-1, 1-2 and 2-3.
TEST(Graph6Test, KnownStringsReadAsTheirGraphsAndAreWrittenBack) {
  const struct {
    const char* name;
    std::string line;  // without "\n"
    int n;
    Edges edges;
    GraphFormat written;  // the format that writes `line` back
  } cases[] = {
      {"Petersen graph", "IheA@GUAo", 10, PetersenNumberedAroundThePentagon(), GraphFormat::Graph6},
      // The example of the format description: 0-2, 0-4, 1-3, 3-4.
      {"five vertices", "DQc", 5, {{1, 3}, {1, 5}, {2, 4}, {4, 5}}, GraphFormat::Graph6},
      {"one edge", "A_", 2, {{1, 2}}, GraphFormat::Graph6},
      {"no edges", "B?", 3, {}, GraphFormat::Graph6},
      // 63 vertices take the four-byte size: 126, then 0, 0, 63.
      {"63 vertices", "~??~" + std::string(325, '?') + "G", 63, {{62, 63}}, GraphFormat::Graph6},
      // The sparse6 example of the format description: n = 7, edges 0-1,
      // 0-2, 1-2 and 5-6 (a triangle: its cells become codes 3, as a text
      // import makes them, and no export lists them).
      {"sparse6 example", ":Fa@x^", 7, {{1, 2}, {1, 3}, {2, 3}, {6, 7}}, GraphFormat::Sparse6},
      {"sparse6 path", ":DaY", 5, {{1, 2}, {2, 3}, {3, 4}}, GraphFormat::Sparse6},
      // With headers, as nauty's tools write them on request.
      {"graph6 header", ">>graph6<<A_", 2, {{1, 2}}, GraphFormat::Graph6},
      {"sparse6 header", ">>sparse6<<:DaY", 5, {{1, 2}, {2, 3}, {3, 4}}, GraphFormat::Sparse6},
  };
  for (const auto& test : cases) {
    GraphState state;
    RecordingHost host;
    ASSERT_TRUE(ImportGraph6Bytes(state, host, test.line + "\n", 1, "known.g6")) << test.name;
    // The expected state comes from the text importer, so the two importers must agree on path
    // counts and the diagonal too, not just on which cells are edges.
    const GraphState text = TextImported(test.n, test.edges);
    EXPECT_EQ(state.GraphSize, text.GraphSize) << test.name;
    EXPECT_EQ(state.DoubleDegree, text.DoubleDegree) << test.name;
    EXPECT_EQ(state.Matrix, text.Matrix) << test.name;
    // Only the edge 6-7 has code 1 in this graph, so encoding it would not give the line back and
    // the comparison is left out.
    const bool triangle = test.line == ":Fa@x^";
    if (!triangle) {
      std::string expected = test.line;
      // Drops the header, since the encoder's line has none: in ">>graph6<<A_" the "<<" stands at
      // index 8, so the text from index 10, "A_", remains.
      if (expected.rfind(">>", 0) == 0) expected = expected.substr(expected.find("<<") + 2);
      EXPECT_EQ(Encoded(state.Matrix, test.written), expected + "\n") << test.name;
    }
  }
}

// One character holds sizes up to 62 (62 + 63 = 125, '}'). Above that come '~' and three six-bit
// digits: 64 is 0, 1, 0, and 3250 is 0, 50, 50 because 50 * 64 + 50 = 3250, with 50 + 63 = 113
// written as 'q'.
TEST(Graph6Test, SizesUseTheShortestForm) {
  const struct {
    int n;
    std::string size;
  } cases[] = {{2, "A"}, {62, "}"}, {63, "~??~"}, {64, "~?@?"}, {3250, "~?qq"}};
  for (const auto& test : cases) {
    const CellMatrix empty(test.n);
    EXPECT_EQ(Encoded(empty, GraphFormat::Graph6).substr(0, test.size.size()), test.size) << test.n;
    EXPECT_EQ(Encoded(empty, GraphFormat::Sparse6), ":" + test.size + "\n") << test.n;
    // One bit for each pair of vertices, rounded up to whole six-bit characters: 63 vertices have
    // 1953 pairs and (1953 + 5) / 6 gives 326. The final + 1 in the comparison is the line end.
    const std::size_t bytes = (static_cast<std::size_t>(test.n) * (test.n - 1) / 2 + 5) / 6;
    EXPECT_EQ(Encoded(empty, GraphFormat::Graph6).size(), test.size.size() + bytes + 1) << test.n;
  }
}

TEST(Graph6Test, Sparse6PaddingNeverReadsAsALoop) {
  // For n = 2, 4, 8, 16 the padding 1 bits could read as a step to vertex
  // n - 1 and a loop there, when the last edge ends at n - 2: the writer
  // puts a 0 first. Every graph on these sizes whose highest edge ends
  // there must read back as itself.
  for (int n : {2, 4, 8, 16}) {
    // Numbered from 1, vertex n - 1 here is the n - 2 of the format. Take n = 8 and u = 1: the
    // edge 0-6 is written 1 110, 0 000, which leaves four padding bits. As 1111 they would step to
    // vertex 7 and name 7 again, a loop; as 0111 they only move to vertex 7 and add no edge.
    for (int u = 1; u <= n - 2; ++u) {
      Edges edges = {{u, n - 1}};
      // The second edge changes the number of bits before the padding. It makes a path 1, u, n - 1
      // and no triangle, so both edges keep code 1 and are exported.
      if (u > 1) edges.push_back({1, u});
      const GraphState state = TextImported(n, edges);
      for (GraphFormat format : {GraphFormat::Sparse6, GraphFormat::Graph6}) {
        GraphState back;
        RecordingHost host;
        ASSERT_TRUE(ImportGraph6Bytes(back, host, Encoded(state.Matrix, format), 1, "pad.s6"))
            << n << " " << u << " " << Encoded(state.Matrix, format);
        EXPECT_EQ(back.Matrix, state.Matrix) << n << " " << u;
      }
    }
  }
}

TEST(Graph6Test, RoundTripsThroughTextAreByteForByte) {
  TemporaryFolder folder;
  struct Case {
    const char* name;
    CellMatrix matrix;
  };
  std::vector<Case> cases;
  cases.push_back({"small", RandomTriangleFree(9, 8, 1)});
  cases.push_back({"sparse", RandomTriangleFree(70, 40, 2)});
  cases.push_back({"dense", RandomTriangleFree(200, 1500, 3)});
  // 3250 is the largest size accepted, and 3250 * 57 / 2 = 92625 edges give an average degree of
  // 57, half of the D of 114 that belongs to this size.
  cases.push_back({"3250 vertices", RandomTriangleFree(3250, 3250 * 57 / 2, 4)});
  for (const Case& test : cases) {
    // The original only supplies the starting text. Later comparisons use what was imported from
    // that text, so both sides of each comparison have gone through an importer.
    const GraphState original = StateOf(test.matrix);
    const std::string text = folder.File("a.txt");
    ASSERT_TRUE(ExportMatrixText(original, text));
    for (GraphFormat format : {GraphFormat::Graph6, GraphFormat::Sparse6}) {
      // text -> graph6 or sparse6 -> text
      GraphState imported;
      RecordingHost host;
      ASSERT_TRUE(ImportMatrixText(imported, host, text));
      const std::string graph = folder.File("a.g6");
      ASSERT_TRUE(ExportGraph6File(imported, graph, format));
      GraphState back;
      ASSERT_TRUE(ImportGraph6File(back, host, graph, 1));
      EXPECT_EQ(back.Matrix, imported.Matrix) << test.name;
      EXPECT_EQ(back.DoubleDegree, imported.DoubleDegree) << test.name;
      const std::string again = folder.File("b.txt");
      ASSERT_TRUE(ExportMatrixText(back, again));
      // Nothing in the inner loop writes a.txt, so it still holds the starting text for both
      // formats.
      EXPECT_EQ(ReadBytes(again), ReadBytes(text)) << test.name;
      // ... -> text -> the same format again
      const std::string graph_again = folder.File("b.g6");
      ASSERT_TRUE(ExportGraph6File(back, graph_again, format));
      EXPECT_EQ(ReadBytes(graph_again), ReadBytes(graph)) << test.name;
    }
  }
}

TEST(Graph6Test, AFileOfSeveralGraphsGivesTheChosenOne) {
  const std::string file = ">>graph6<<A_\r\nDQc\n\n:DaY\nIheA@GUAo";  // no final line end
  int count = 0;
  ASSERT_TRUE(CountGraph6Graphs(file, "many.g6", count));
  EXPECT_EQ(count, 4);
  const struct {
    int index;
    int n;
    Edges edges;
  } cases[] = {{1, 2, {{1, 2}}},
               {2, 5, {{1, 3}, {1, 5}, {2, 4}, {4, 5}}},
               {3, 5, {{1, 2}, {2, 3}, {3, 4}}},
               {4, 10, PetersenNumberedAroundThePentagon()}};
  for (const auto& test : cases) {
    GraphState state;
    RecordingHost host;
    ASSERT_TRUE(ImportGraph6Bytes(state, host, file, test.index, "many.g6")) << test.index;
    EXPECT_EQ(state.Matrix, TextImported(test.n, test.edges).Matrix) << test.index;
  }
}

TEST(Graph6Test, BadInputIsRefusedAndChangesNothing) {
  // The hand-made sparse6 rows break one rule each. For n = 5, 0 110 names vertex 6 directly. For
  // n = 2, 1 0 gives the edge 0-1 and the next 1 steps to vertex 2. For n = 5, 0 000 joins vertex
  // 0 to itself, reported as vertex 1 in the numbering from 1.
  const struct {
    const char* name;
    std::string text;
    int index;
    // Needs to be only a part of the full message, since it is searched for and not compared
    // whole.
    std::string message;
  } cases[] = {
      {"byte below 63", "D?!\n", 1,
       "In 'bad.g6', line 1: the byte 0x21 ('!') at position 3 lies outside 63..126."},
      {"byte above 126", "A_\nD\x7F?\n", 2,
       "line 2: the byte 0x7F at position 2 lies outside 63..126."},
      {"size 0", "?\n", 1, "line 1: the graph size 0 lies outside the range 2 to 3250."},
      {"size 1", "@\n", 1, "the graph size 1 lies outside the range 2 to 3250."},
      {"size 3251", "~?qr" + std::string(880000, '?') + "\n", 1,
       "the graph size 3251 lies outside"},
      {"eight-byte size", "~~?????@\n", 1, "the graph size 1 lies outside"},
      {"line ends in the size", "~?q\n", 1, "the line ends inside the graph size."},
      {"line too short", "DQ\n", 1,
       "the line holds 1 bytes of edges; a graph of 5 vertices needs 2."},
      {"line too long", "DQcc\n", 1,
       "the line holds 3 bytes of edges; a graph of 5 vertices needs 2."},
      {"sparse6 vertex at N",
       ":D" +
           SixBitText("0110"
                      "0000") +
           "\n",
       1, "the sparse6 vertex 6 (numbered from 0) is not below the graph size 5."},
      {"sparse6 step beyond N",
       ":A" +
           SixBitText("10"
                      "10") +
           "\n",
       1, "the sparse6 vertex 2 (numbered from 0) is not below the graph size 2."},
      {"sparse6 loop", ":D" + SixBitText("0000") + "\n", 1, "a loop at vertex 1"},
      {"sparse6 bad byte", ":D !\n", 1, "the byte 0x20 at position 3 lies outside 63..126."},
      {"digraph6", "&DI?AO?\n", 1, "directed graph"},
      {"empty file", "", 1, "The file 'bad.g6' holds no graph."},
      {"only line ends", "\n\r\n", 1, "holds no graph."},
      {"graph 0", "A_\nA_\n", 0, "The file 'bad.g6' holds 2 graphs; there is no graph 0."},
      {"graph 3 of 2", "A_\nA_\n", 3, "holds 2 graphs; there is no graph 3."},
      {"a bad third line", "A_\nB?\nB!\n", 3, "line 3: the byte 0x21"},
  };
  for (const auto& test : cases) {
    GraphState state;
    RecordingHost host;
    // The edge 1-2 makes the kept matrix differ from a freshly cleared one, so a refusal that had
    // already emptied or replaced the cells would show.
    ASSERT_TRUE(InstallMatrix(state, host, CellMatrix(7), 5));
    ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
    const GraphState before = state;
    const Status status = ImportGraph6Bytes(state, host, test.text, test.index, "bad.g6");
    EXPECT_FALSE(status) << test.name;
    EXPECT_NE(status.message().find(test.message), std::string::npos)
        << test.name << ": " << status.message();
    EXPECT_EQ(state.GraphSize, before.GraphSize) << test.name;
    EXPECT_EQ(state.DoubleDegree, before.DoubleDegree) << test.name;
    EXPECT_EQ(state.Matrix, before.Matrix) << test.name;
  }
}

TEST(Graph6Test, ADegreeAbove127IsRefusedAsTheTextImportRefusesIt) {
  // A star with 130 leaves: its centre's diagonal would be 260.
  CellMatrix star(131);
  // Set writes only the edge cells and their mirrors; the diagonal and the path counts between
  // leaves stay 0. That is enough for the encoder, which looks for cells of code 1. The import has
  // to work out the diagonal, and there the limit is met: degree 127 gives 254, degree 128 would
  // give 256.
  for (int leaf = 2; leaf <= 131; ++leaf) {
    star.Set(1, leaf, 1);
    star.Set(leaf, 1, 1);
  }
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 5, 4));
  const Status status =
      ImportGraph6Bytes(state, host, Encoded(star, GraphFormat::Sparse6), 1, "star.s6");
  EXPECT_FALSE(status);
  EXPECT_NE(status.message().find("a cell code would exceed 255"), std::string::npos)
      << status.message();
  EXPECT_EQ(state.GraphSize, 5);
  Edges edges;
  for (int leaf = 2; leaf <= 131; ++leaf) edges.push_back({1, leaf});
  // The same star as text must fail too, so neither format lets in a graph that the other turns
  // away.
  EXPECT_FALSE(ImportMatrixTextBytes(state, host, AdjacencyText(131, edges), "star.txt"));
}

TEST(Graph6Test, AnUnsymmetricMatrixIsNotExported) {
  TemporaryFolder folder;
  CellMatrix matrix(6);
  matrix.Set(2, 5, 1);  // an edge cell without its mirror, as a hand-made file holds it
  const GraphState state = StateOf(matrix);
  for (GraphFormat format : {GraphFormat::Graph6, GraphFormat::Sparse6}) {
    // Two targets are tried: a path that does not exist must not be created, and a file already
    // there must keep its content.
    const std::string fresh = folder.File("fresh.g6");
    const Status status = ExportGraph6File(state, fresh, format);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("not symmetric: the cell (2, 5) is an edge and the cell (5, 2) "
                                    "is not"),
              std::string::npos)
        << status.message();
    EXPECT_FALSE(std::filesystem::exists(fresh));
    const std::string existing = folder.File("existing.g6");
    WriteBytes(existing, "A_\n");
    EXPECT_FALSE(ExportGraph6File(state, existing, format));
    EXPECT_EQ(ReadBytes(existing), "A_\n");
  }
  // Codes other than 1 (paths, conflicts, the diagonal) are no edges and
  // need no mirror.
  CellMatrix counts(4);
  counts.Set(1, 3, 2);
  counts.Set(2, 2, 6);
  counts.Set(4, 1, 3);
  // 'C' is 4 + 63. The six pairs of four vertices fill one character, and with no cell of code 1
  // it is '?', all bits 0.
  EXPECT_EQ(Encoded(counts, GraphFormat::Graph6), "C?\n");
}

TEST(Graph6Test, ImportIsRefusedWhileAProcedureRuns) {
  GraphState state;
  RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 7, 5));
  const CellMatrix before = state.Matrix;
  // The guard marks the state as busy until it goes out of scope at the end of the test. The line
  // imported below is one the first test reads successfully, so the refusal must come from the
  // guard.
  LongProcedureGuard running(state, "AutoComplete");
  EXPECT_FALSE(ImportGraph6Bytes(state, host, "IheA@GUAo\n", 1, "p.g6"));
  EXPECT_EQ(state.GraphSize, 7);
  EXPECT_EQ(state.Matrix, before);
}

}  // namespace
}  // namespace kelvora
