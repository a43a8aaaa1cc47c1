/*
 * Runs the command line program with sequence and stamp options and checks its exit status,
 * printed text and exported files. Listing, sending, stamping and refusal each have a test. Files
 * pass from one run to the next through a temporary folder, so a stamp saved by one run is what a
 * later run loads. An exported matrix has a header line and then one line of neighbours per
 * vertex, which is why an edge shows up on two lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/cli_runner.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::TemporaryFolder;
using testing::WriteBytes;

TEST(SequenceCliTest, ListsTheItemsAsTheListShowsThem) {
  const testing::CliOutcome skeleton = RunCli({"--size", "5", "--list-sequence", "0"});
  ASSERT_EQ(skeleton.exit_status, 0) << skeleton.err;
  EXPECT_EQ(skeleton.out,
            "R: 0001 - C: 0002\nR: 0001 - C: 0003\nR: 0002 - C: 0004\nR: 0003 - C: 0005\n"
            "R: 0004 - C: 0005\n");

  // The diagonal sweep goes by distance from the diagonal: four cells at distance 1 come first,
  // then the two at distance 2, each cell followed by its mirror.
  const testing::CliOutcome sweep =
      RunCli({"--size", "10", "--select", "1,1,3,3", "--list-sequence", "12"});
  ASSERT_EQ(sweep.exit_status, 0) << sweep.err;
  EXPECT_EQ(sweep.out,
            "R: 0001 - C: 0002\nR: 0002 - C: 0001\nR: 0002 - C: 0003\nR: 0003 - C: 0002\n"
            "R: 0001 - C: 0003\nR: 0003 - C: 0001\n");

  // Pattern 3: the pentagons, then every block; nothing is sent.
  TemporaryFolder folder;
  const testing::CliOutcome blocks =
      RunCli({"--size", "100", "--list-sequence", "3", "--export", folder.File("m.txt")});
  ASSERT_EQ(blocks.exit_status, 0) << blocks.err;
  std::size_t lines = 0;
  for (char c : blocks.out) lines += c == '\n' ? 1 : 0;
  // The pentagons give one edge per vertex, 100 in all. Each block of fifty has ten groups of
  // five, of which 9 + 7 + 5 + 3 + 1 = 25 pairs lie an odd number apart, at 25 cells a pair: 625.
  EXPECT_EQ(lines, 100u + 2 * 625u);
  EXPECT_NE(blocks.out.find("R: 0051 - C: 0056\n"), std::string::npos);
  const std::string text = ReadBytes(folder.File("m.txt"));
  // The search starts at the first line break because the header line holds digits of its own.
  EXPECT_EQ(text.find_first_of("0123456789", text.find("\r\n")), std::string::npos)
      << "no vertex has an edge";

  // A number that names no pattern lists nothing.
  EXPECT_EQ(RunCli({"--size", "10", "--list-sequence", "7"}).out, "");
}

TEST(SequenceCliTest, SequenceTwoOnTenVerticesIsThePetersenGraph) {
  const testing::CliOutcome outcome =
      RunCli({"--size", "10", "--sequence", "2", "--verify", "--gauss"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // The count takes an edge from both ends: 15 edges give 30.
  EXPECT_NE(outcome.out.find(" > 30 edges of 30"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(" > 0 errors"), std::string::npos) << outcome.out;
  // The Petersen graph has the eigenvalues 3 once, 1 five times and -2 four times, so the
  // determinant is 3 * 1 * 16 = 48.
  EXPECT_NE(outcome.out.find("Determinant = 48"), std::string::npos) << outcome.out;
}

TEST(SequenceCliTest, SavesLoadsPutsAndFillsStamps) {
  TemporaryFolder folder;
  const std::string stamp = folder.File("Sequence.txt");
  const std::string matrix = folder.File("m.txt");
  // Stamp cells are offsets that count from 1 at the top left of the selection: from (10, 20), the
  // edge (10, 21) becomes 1,2 and (12, 20) becomes 3,1.
  const testing::CliOutcome saved =
      RunCli({"--size", "30", "--toggle", "10,21", "--toggle", "12,20", "--select", "10,20,3,3",
              "--stamp-save", stamp});
  ASSERT_EQ(saved.exit_status, 0) << saved.err;
  EXPECT_EQ(ReadBytes(stamp), "1,2\r\n3,1\r\n");

  const testing::CliOutcome put = RunCli({"--size", "10", "--stamp-load", stamp, "--select",
                                          "4,5,1,1", "--stamp-put", "--export", matrix});
  ASSERT_EQ(put.exit_status, 0) << put.err;
  // (1, 2) -> (4, 6) and (3, 1) -> (6, 5): the edges 4-6 and 5-6.
  EXPECT_EQ(ReadBytes(matrix),
            "10,6\r\n\r\n\r\n\r\n6,\r\n6,\r\n4,5,\r\n\r\n\r\n\r\n\r\n");

  // The anchors run to (3151, 3152) whatever N is; on 120 vertices three
  // of them lie inside.
  WriteBytes(stamp, "1,1\r\n");
  const testing::CliOutcome filled = RunCli({"--size", "120", "--stamp-load", stamp,
                                             "--stamp-fill", "1,50,0", "--status", "--export",
                                             matrix});
  ASSERT_EQ(filled.exit_status, 0) << filled.err;
  EXPECT_NE(filled.out.find("Position: (3151,3152)"), std::string::npos) << filled.out;
  std::vector<std::string> lines;
  const std::string text = ReadBytes(matrix);
  for (std::size_t begin = 0, end; (end = text.find("\r\n", begin)) != std::string::npos;
       begin = end + 2) {
    lines.push_back(text.substr(begin, end - begin));
  }
  // The header takes index 0, so that lines[v] is the line of vertex v.
  ASSERT_EQ(lines.size(), 121u);
  for (std::size_t v = 1; v <= 120; ++v) {
    // The anchors inside are 1, 51 and 101, and each joins a vertex to the next one; both ends
    // must name the other, and the remaining lines must be empty.
    const std::string expected = v == 1 || v == 51 || v == 101   ? std::to_string(v + 1) + ","
                                 : v == 2 || v == 52 || v == 102 ? std::to_string(v - 1) + ","
                                                                 : "";
    EXPECT_EQ(lines[v], expected) << v;
  }
}

TEST(SequenceCliTest, RefusesBadInputWithItsReason) {
  TemporaryFolder folder;
  const std::string stamp = folder.File("bad.txt");
  WriteBytes(stamp, "1,2\r\n3\r\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // The reasons are matched as parts of the error text. The step is the second value on the
  // command line, though the message calls it the third box. The last case gives no size, so there
  // is no matrix to list for.
  const Case cases[] = {
      {{"--stamp-load", stamp}, "line 2: the last cell has a row offset but no column"},
      {{"--size", "10", "--stamp-fill", "1,0,0"}, "step (third box)"},
      {{"--size", "10", "--stamp-fill", "1,50"}, "three values"},
      {{"--size", "10", "--sequence", "x"}, "whole numbers"},
      {{"--list-sequence", "0"}, "no matrix yet"},
  };
  for (const Case& c : cases) {
    const testing::CliOutcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.exit_status, 1) << c.reason;
    EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace kelvora
