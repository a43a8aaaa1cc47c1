/*
 * Checks the two file formats of a matrix: the binary file with a four-byte header and one byte
 * per cell, and the text adjacency list. A fixture holds the state, the host and a temporary
 * folder. Tests write a file, through the program or byte by byte, read it into a state of another
 * size, and compare cells or bytes. For refusals, Keep records size, D and cells, and
 * ExpectRefused compares them after the failed call. The last tests cover endless or oversized
 * input and writes that fail, where old files must survive and no extra file may remain.
 */
#include "core/matrix_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>

#include "tests/core/recording_host.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::ReadBytes;
using testing::RecordingHost;
using testing::TemporaryFolder;
using testing::WriteBytes;

// The first line is N and D, then line v + 1 lists the neighbours of vertex v in ascending order,
// each followed by a comma.
const char kFiveCycle[] = "5,4\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n";

// GoogleTest builds a new fixture object for each test, so the state, the host and the folder are
// not shared between tests.
class MatrixFilesTest : public ::testing::Test {
 protected:
  void MakeFiveCycle() {
    ASSERT_TRUE(InitMatrix(state, host, 5, 4));
    // The first element names the pair type from which the other braces are built. The edge 1-5
    // closes the cycle. A failed ASSERT here leaves only this helper; the calling test goes on.
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}}) {
      ASSERT_EQ(state.Matrix.ToggleEdge(a, b), EditResult::Done);
    }
  }

  // Every refusal must leave N, D and the cells as they were.
  void ExpectRefused(const Status& status, const std::string& words) {
    // Needs an earlier call of Keep. The load or import runs while the argument is evaluated, so
    // by now the state shows whatever that call did to it.
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find(words), std::string::npos) << status.message();
    EXPECT_EQ(state.GraphSize, kept_size);
    EXPECT_EQ(state.DoubleDegree, kept_degree);
    EXPECT_EQ(state.Matrix, kept);
  }
  void Keep() {
    kept = state.Matrix;
    kept_size = state.GraphSize;
    kept_degree = state.DoubleDegree;
  }

  GraphState state;
  RecordingHost host;
  TemporaryFolder folder;
  CellMatrix kept;
  int kept_size = 0;
  int kept_degree = 0;
};

TEST_F(MatrixFilesTest, FiveCycleExportsExactly) {
  MakeFiveCycle();
  const std::string path = folder.File("c5.txt");
  ASSERT_TRUE(ExportMatrixText(state, path));
  EXPECT_EQ(ReadBytes(path), kFiveCycle);
}

TEST_F(MatrixFilesTest, SaveWritesTheLittleEndianColumnMajorLayout) {
  // A negative D shows that it is stored as a signed 16-bit value: -2 becomes the bytes FE FF.
  ASSERT_TRUE(InitMatrix(state, host, 3, -2));
  state.Matrix.Set(1, 2, 9);  // unsymmetric: column order shows
  const std::string path = folder.File("m.mdf");
  ASSERT_TRUE(SaveMatrixFile(state, path));
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 4u + 9u);
  // The explicit length 4 is needed because the literal contains a zero byte, at which the string
  // would otherwise end.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\xFE\xFF", 4));
  // After the header, cell (row, column) stands at 4 + (column - 1) * 3 + (row - 1), so (1, 2) is
  // byte 7 and its mirror (2, 1) is byte 5.
  EXPECT_EQ(bytes[4 + 1 * 3 + 0], 9);  // column 2, row 1
  EXPECT_EQ(bytes[4 + 0 * 3 + 1], 0);  // column 1, row 2
}

TEST_F(MatrixFilesTest, SaveLoadRoundTripKeepsEveryByte) {
  MakeFiveCycle();
  state.Matrix.Set(2, 4, 7);  // a conflict and an asymmetry survive
  state.DoubleDegree = 9;     // a D that does not match N survives too
  const std::string path = folder.File("m.mdf");
  ASSERT_TRUE(SaveMatrixFile(state, path));
  const CellMatrix saved = state.Matrix;
  // Another size, another D and a marked grid line make sure that the values checked below come
  // from the load, which must also clear the marks and resize them to N + 1 = 6.
  ASSERT_TRUE(InitMatrix(state, host, 20, 8));
  state.GridLines[3] = 2;
  ASSERT_TRUE(LoadMatrixFile(state, host, path));
  EXPECT_EQ(state.GraphSize, 5);
  EXPECT_EQ(state.DoubleDegree, 9);
  EXPECT_EQ(state.Matrix, saved);
  EXPECT_EQ(state.GridLines, std::vector<std::uint8_t>(6, 0));
  EXPECT_EQ(host.labels[2], "5");
  // Saving again writes the same bytes.
  const std::string again = folder.File("again.mdf");
  ASSERT_TRUE(SaveMatrixFile(state, again));
  EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_F(MatrixFilesTest, ImportOfTheExportIsTheBuiltCycle) {
  MakeFiveCycle();
  const std::string built = folder.File("built.mdf");
  ASSERT_TRUE(SaveMatrixFile(state, built));
  const std::string text = folder.File("c5.txt");
  WriteBytes(text, kFiveCycle);
  // Starting from a state of size 9, the import must replace size, D and cells completely.
  // Comparing saved files also covers the diagonal and the path counts that the import works out
  // from the edge list.
  ASSERT_TRUE(InitMatrix(state, host, 9, 2));
  ASSERT_TRUE(ImportMatrixText(state, host, text));
  const std::string imported = folder.File("imported.mdf");
  ASSERT_TRUE(SaveMatrixFile(state, imported));
  EXPECT_EQ(ReadBytes(imported), ReadBytes(built));
}

// Each text describes the same five-cycle. A field of 0, also written -0, adds no edge, spaces and
// a plus sign are accepted, and the last vertex may end at the end of the file without a line end.
TEST_F(MatrixFilesTest, ImportReadsFieldsAsAStream) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"explicit zeros", "5,4\r\n2,5,0\r\n1,3,0\r\n2,4,0\r\n3,5,0\r\n1,4,0\r\n"},
      {"line feeds only", "5,4\n2,5,\n1,3,\n2,4,\n3,5,\n1,4,\n"},
      {"a list running on into the next line", "5,4\r\n2,5\r\n,1,3,\r\n2,4,\r\n3,5,\r\n1,4,"},
      {"spaces around numbers", "5, 4\r\n 2 ,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n"},
      // The comma after D belongs to the first line and ends no vertex.
      {"a comma after the degree", "5,4,\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n"},
      {"a byte-order mark", "\xEF\xBB\xBF" "5,4\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n"},
      {"blank lines after the last vertex",
       "5,4\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n\r\n  \r\n\t\n\n"},
      {"signs", "5,+4\r\n+2,5,\r\n1,3,-0\r\n2,4,\r\n3,5,\r\n1,4,\r\n"},
  };
  MakeFiveCycle();
  const CellMatrix cycle = state.Matrix;
  for (const auto& c : cases) {
    const std::string path = folder.File("in.txt");
    WriteBytes(path, c.text);
    // Going back to size 2 before each import keeps the result of the previous case from passing
    // for this one.
    ASSERT_TRUE(InitMatrix(state, host, 2, 2));
    const Status status = ImportMatrixText(state, host, path);
    ASSERT_TRUE(status) << c.name << ": " << status.message();
    EXPECT_EQ(state.Matrix, cycle) << c.name;
    EXPECT_EQ(state.DoubleDegree, 4) << c.name;
  }
}

TEST_F(MatrixFilesTest, ExportListsOnlyExactEdgeCells) {
  // An edge inside a triangle carries its count (code 3) and is not listed;
  // vertex 4 has no edges and gives an empty line.
  ASSERT_TRUE(InitMatrix(state, host, 4, 4));
  state.Matrix.Set(1, 2, 3);
  state.Matrix.Set(2, 1, 3);
  state.Matrix.Set(2, 3, 1);
  state.Matrix.Set(3, 2, 1);
  const std::string path = folder.File("t.txt");
  ASSERT_TRUE(ExportMatrixText(state, path));
  // Reading from the top: N and D, nothing for vertex 1 because code 3 is not listed, 3 for vertex
  // 2, 2 for vertex 3, nothing for vertex 4.
  EXPECT_EQ(ReadBytes(path), "4,4\r\n\r\n3,\r\n2,\r\n\r\n");
  ASSERT_TRUE(ImportMatrixText(state, host, path));
  EXPECT_EQ(state.Matrix(2, 3), 1);
  // The edge 1-2 is lost on the way through text, as its code 3 was not listed. Vertex 2 keeps one
  // edge, so its diagonal is twice its degree, 2, and the isolated vertex 4 has 0.
  EXPECT_EQ(state.Matrix(1, 2), 0);
  EXPECT_EQ(state.Matrix(4, 4), 0);
  EXPECT_EQ(state.Matrix(2, 2), 2);
}

TEST_F(MatrixFilesTest, ImportOfAOneSidedListGivesAnUnsymmetricMatrix) {
  const std::string path = folder.File("one.txt");
  // Vertex 1 lists 2 but vertex 2 lists nothing. The import accepts this and does not add the
  // mirror cell.
  WriteBytes(path, "3,2\r\n2,\r\n\r\n\r\n");
  ASSERT_TRUE(ImportMatrixText(state, host, path));
  EXPECT_EQ(state.Matrix(1, 2), 1);
  EXPECT_EQ(state.Matrix(2, 1), 0);
  EXPECT_EQ(state.Matrix(1, 1), 0);  // no edge 2-1 to walk back along
}

TEST_F(MatrixFilesTest, RefusedFilesLeaveTheMatrixAlone) {
  MakeFiveCycle();
  Keep();
  // Builds a binary file: N and D with the low byte first, then the given number of zero cells.
  // Masking turns n = -2 into FE FF. The cell count is free, so a file can claim size 10, which
  // needs 100 cells, and hold 99.
  auto mdf = [](int n, int d, std::size_t cells) {
    std::string bytes;
    bytes += static_cast<char>(n & 0xFF);
    bytes += static_cast<char>((n >> 8) & 0xFF);
    bytes += static_cast<char>(d & 0xFF);
    bytes += static_cast<char>((d >> 8) & 0xFF);
    return bytes + std::string(cells, '\0');
  };
  // The size is judged before the amount of data: 3251 comes with no cells at all, yet the message
  // must speak of the range and not of a truncated file.
  const struct {
    const char* name;
    std::string bytes;
    const char* words;
  } binaries[] = {
      {"short.mdf", mdf(10, 6, 99), "truncated"},
      {"header.mdf", std::string("\x05", 1), "too short"},
      {"tiny.mdf", mdf(1, 0, 1), "outside the range 2 to 3250"},
      {"huge.mdf", mdf(3251, 114, 0), "outside the range 2 to 3250"},
      {"negative.mdf", mdf(-2, 4, 0), "outside the range 2 to 3250"},
  };
  for (const auto& c : binaries) {
    WriteBytes(folder.File(c.name), c.bytes);
    ExpectRefused(LoadMatrixFile(state, host, folder.File(c.name)), c.words);
  }
  ExpectRefused(LoadMatrixFile(state, host, folder.File("missing.mdf")), "no such file");
  // Trying to load a missing file must not create it.
  EXPECT_FALSE(std::filesystem::exists(folder.File("missing.mdf")));
  ExpectRefused(LoadMatrixFile(state, host, folder.path().string()), "folder");

  const struct {
    const char* name;
    // A string with a length and not a plain pointer, because one text contains a NUL byte: its 14
    // bytes would otherwise end after "2".
    std::string text;
    const char* words;
  } texts[] = {
      {"column above N", "3,2\r\n2,\r\n4,\r\n\r\n",
       "line 3, field 1: the column 4 lies outside 1..3"},
      {"negative column", "3,2\r\n2,-1,\r\n\r\n\r\n", "line 2, field 2: the column -1"},
      {"ends early", "3,2\r\n2,\r\n1,\r\n", "ends before vertex 3 is complete"},
      {"not a number", "3,2\r\n2,x,\r\n\r\n\r\n", "line 2, field 2: 'x' is not a whole number"},
      {"a fraction", "3,2\r\n2.5,\r\n\r\n\r\n", "line 2, field 1: '2.5' is not a whole number"},
      {"two signs", "3,2\r\n+-2,\r\n\r\n\r\n", "line 2, field 1: '+-2' is not a whole number"},
      {"a sign alone", "3,2\r\n-,\r\n\r\n\r\n", "line 2, field 1: '-' is not a whole number"},
      {"a number too large", "3,2\r\n99999999999999999999,\r\n\r\n\r\n",
       "line 2, field 1: '99999999999999999999' is too large"},
      {"a self-loop", "3,2\r\n2,\r\n1,2,\r\n\r\n", "line 3, field 2: vertex 2 lists itself"},
      {"a first line without the degree", "5\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n",
       "line 1, field 2: the first line ends before the degree value"},
      {"an empty degree", "3,\r\n\r\n\r\n\r\n", "line 1, field 2: the degree value is missing"},
      {"a third number on the first line", "3,2,1\r\n\r\n\r\n\r\n",
       "line 1, field 3: the first line holds more than the graph size and the degree value"},
      {"text after the last vertex", "3,2\r\n2,\r\n1,\r\n\r\n\r\nthis is not a graph\r\n",
       "line 6: there is text after the last vertex: 'this is not a graph'"},
      {"a field after the last vertex", "3,2\r\n2,\r\n1,\r\n,7\r\n",
       "line 4: there is text after the last vertex: ',7'"},
      {"a NUL byte", std::string("3,2\r\n2\0,\r\n\r\n\r\n", 14),
       "line 2, field 1: '2\\x00' is not a whole number"},
      {"control bytes and a non-breaking space", "3,2\r\n\x01\xC2\xA0" "2,\r\n\r\n\r\n",
       "line 2, field 1: '\\x01\\xC2\\xA0" "2' is not a whole number"},
      {"quotes", "3,2\r\n\"2\",\r\n\r\n\r\n", "is not a whole number"},
      {"size too small", "1,0\r\n\r\n", "line 1, field 1: the graph size 1"},
      {"size too large", "4000,2\r\n", "outside the range 2 to 3250"},
      {"empty file", "", "ends before the graph size"},
      {"no degree", "3", "ends before the degree value"},
      {"degree beyond 16 bits", "3,40000\r\n\r\n\r\n\r\n", "does not fit in 16 bits"},
  };
  for (const auto& c : texts) {
    const std::string path = folder.File("bad.txt");
    WriteBytes(path, c.text);
    // Names the case in each failure reported from inside ExpectRefused, which does not know it.
    SCOPED_TRACE(c.name);
    ExpectRefused(ImportMatrixText(state, host, path), c.words);
  }

  // Bytes after the last cell are not read.
  std::string longer = mdf(3, 2, 9) + "tail";
  longer[4 + 1] = '\x01';  // cell (2, 1)
  WriteBytes(folder.File("longer.mdf"), longer);
  // This load succeeds and replaces the kept matrix, so it has to come after the refusals. No
  // ExpectRefused can follow without a new call of Keep.
  ASSERT_TRUE(LoadMatrixFile(state, host, folder.File("longer.mdf")));
  EXPECT_EQ(state.GraphSize, 3);
  EXPECT_EQ(state.DoubleDegree, 2);
  EXPECT_EQ(state.Matrix(2, 1), 1);
  EXPECT_EQ(state.Matrix(1, 2), 0);
}

TEST_F(MatrixFilesTest, ReadsStopAtWhatTheFormatCanNeed) {
  MakeFiveCycle();
  Keep();
  // Endless input: a reader that read to the end would never return.
  ExpectRefused(LoadMatrixFile(state, host, "/dev/zero"), "the graph size 0, which lies outside");
  ExpectRefused(ImportMatrixText(state, host, "/dev/zero"), "longer than the 64 MiB");

  // A text one byte longer than the bound is refused even though it starts
  // like a matrix; one of exactly the bound is read.
  const std::string text = folder.File("long.txt");
  const std::string head = "2,2\r\n2,\r\n1,\r\n";
  // Spaces fill the file to one byte above the bound. Cutting off one space below brings it to
  // exactly the bound, and since only blanks follow the last vertex, the matrix is then accepted.
  WriteBytes(text, head + std::string(kMatrixTextMaxBytes + 1 - head.size(), ' '));
  ExpectRefused(ImportMatrixText(state, host, text), "longer than the 64 MiB");
  std::filesystem::resize_file(text, kMatrixTextMaxBytes);
  ASSERT_TRUE(ImportMatrixText(state, host, text));
  EXPECT_EQ(state.GraphSize, 2);
  EXPECT_EQ(state.Matrix(1, 2), 1);

  // A sparse file of 2 GB whose first bytes are a small matrix loads.
  const std::string sparse = folder.File("sparse.mdf");
  // N = 2 and D = 2, then the cells column by column: (1, 1) = 0, (2, 1) = 1, (1, 2) = 1, (2, 2) =
  // 0.
  WriteBytes(sparse, std::string("\x02\x00\x02\x00\x00\x01\x01\x00", 8));
  // The wide type is needed, since 2 << 30 does not fit in a 32-bit int. Growing the file adds
  // only zero bytes after the last cell, and those are not read.
  std::filesystem::resize_file(sparse, std::uintmax_t{2} << 30);
  ASSERT_TRUE(LoadMatrixFile(state, host, sparse));
  EXPECT_EQ(state.Matrix(2, 1), 1);
  EXPECT_EQ(state.Matrix(1, 2), 1);
}

TEST_F(MatrixFilesTest, FailedWritesLeaveNoFileBehind) {
  MakeFiveCycle();
  const std::string nowhere = folder.File("no-such-folder/m.mdf");
  EXPECT_FALSE(SaveMatrixFile(state, nowhere));
  EXPECT_FALSE(ExportMatrixText(state, folder.File("no-such-folder/m.txt")));
  // Here the target is the folder itself, which can't be replaced by a file.
  EXPECT_FALSE(SaveMatrixFile(state, folder.path().string()));

  // The folder must be empty: none of the three failed writes may leave a partial or temporary
  // file in it.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ADD_FAILURE() << "left behind: " << entry.path();
  }
}

TEST_F(MatrixFilesTest, AWriteThatRunsOutOfRoomKeepsTheOldFileAndLeavesNothing) {
  MakeFiveCycle();
  const std::string mdf = folder.File("keep.mdf");
  const std::string txt = folder.File("keep.txt");
  WriteBytes(mdf, "old");
  WriteBytes(txt, "old text");
  // A limit on the file size fails the writes part-way, as a full disk
  // does, and binds root as well. Its signal keeps the default action,
  // which would end this test: the writer must hold it off.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit saved = limit;
  // Both outputs are longer than 12 bytes: the binary file needs 4 + 25 = 29 and the text 5 + 5 *
  // 6 = 35. Only the soft limit is lowered, so the process may raise it again without special
  // rights.
  limit.rlim_cur = 12;
  void (*const handler)(int) = std::signal(SIGXFSZ, SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Both results are only stored here. An ASSERT that failed between the two setrlimit calls would
  // leave the test with the low limit and the changed signal action still in force.
  const Status saved_mdf = SaveMatrixFile(state, mdf);
  const Status exported = ExportMatrixText(state, txt);
  setrlimit(RLIMIT_FSIZE, &saved);
  // Puts the earlier action back and returns the one found in place, which tells whether the
  // writer restored SIG_DFL after its own change.
  void (*const after)(int) = std::signal(SIGXFSZ, handler);

  EXPECT_EQ(after, SIG_DFL) << "the writer must restore the signal's action";
  ASSERT_FALSE(saved_mdf);
  EXPECT_NE(saved_mdf.message().find("the file size limit was reached"), std::string::npos)
      << saved_mdf.message();
  EXPECT_FALSE(exported);
  // The old content must survive whole, so a writer may not shorten or overwrite the target before
  // the new data is completely written.
  EXPECT_EQ(ReadBytes(mdf), "old");
  EXPECT_EQ(ReadBytes(txt), "old text");
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "keep.mdf" || name == "keep.txt") << "left behind: " << name;
  }
}

}  // namespace
}  // namespace kelvora
