/*
 * Runs the command-line companion in process: RunCli passes an argument list to cli::Run with
 * string streams for its two outputs, and the tests compare the exit status, the printed text and
 * the bytes of the files written. The operations of one list act in order on one matrix, so the
 * order of the arguments is part of what is tested. Nothing but files carries a matrix from one
 * run to the next, and the tests that use files each work in a TemporaryFolder of their own.
 */
#include "apps/cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/core/cli_runner.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using Outcome = testing::CliOutcome;
using testing::ReadBytes;
using testing::RunCli;
using testing::TemporaryFolder;
using testing::WriteBytes;

TEST(CliTest, BuildsAndExportsTheFiveCycle) {
  TemporaryFolder folder;
  const std::string text = folder.File("c5.txt");
  const std::string built = folder.File("built.mdf");
  const std::string imported = folder.File("imported.mdf");
  Outcome outcome = RunCli({"--size", "5", "--toggle", "1,2", "--toggle", "2,3", "--toggle", "3,4",
                            "--toggle", "4,5", "--toggle", "1,5", "--export", text, "--save",
                            built});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // After the header, line k + 1 lists the neighbours of vertex k in ascending order, each
  // followed by a comma. The last toggle, 1,5, therefore puts 5 at the end of vertex 1's line and
  // 1 at the head of vertex 5's.
  EXPECT_EQ(ReadBytes(text), "5,4\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n");
  outcome = RunCli({"--import", text, "--save", imported});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // Equal bytes demand more than equal edges: whatever --save stores must come out of an imported
  // edge list exactly as it does out of single toggles.
  EXPECT_EQ(ReadBytes(imported), ReadBytes(built));
}

TEST(CliTest, SwapRelabelsAndRebuildClearsJunk) {
  TemporaryFolder folder;
  const std::string path = folder.File("out.txt");
  Outcome outcome = RunCli({"--size", "4", "--toggle", "1,2", "--swap", "2,4", "--clear",
                            "--toggle", "3,4", "--rebuild", "--export", path});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // The swap has already turned 1-2 into 1-4 when --clear empties the matrix, so only 3-4 is left.
  // Isolated vertices 1 and 2 keep their empty lines, because a line's place is what names its
  // vertex.
  EXPECT_EQ(ReadBytes(path), "4,3\r\n\r\n\r\n4,\r\n3,\r\n");
  outcome = RunCli({"--size", "4", "--toggle", "1,2", "--swap", "2,4", "--export", path});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // Without --clear the swap shows: vertex 2 takes the label 4, and the edge 1-2 is exported as
  // 1-4.
  EXPECT_EQ(ReadBytes(path), "4,3\r\n4,\r\n\r\n\r\n1,\r\n");
}

TEST(CliTest, ErrorsStopTheRunAndWriteNothing) {
  TemporaryFolder folder;
  const std::string path = folder.File("never.txt");
  const std::string early = folder.File("early.mdf");
  // Operations that write to path stand behind the fault and show that the run stops there; those
  // that write to early stand ahead of it, so they stay unwritten only if the whole line is
  // checked first. That check follows the size along the line: after --size 5 and --size 9, the
  // toggle 6,10 is refused against 1..9, not 1..5.
  const struct {
    std::vector<std::string> arguments;
    const char* words;
  } cases[] = {
      {{"--size", "5", "--toggle", "1,6", "--export", path}, "outside 1..5"},
      {{"--size", "5", "--toggle", "1", "--export", path}, "2 whole numbers"},
      {{"--size", "1", "--export", path}, "2 to 3250"},
      {{"--size", "ten", "--export", path}, "not a number"},
      {{"--toggle", "1,2", "--export", path}, "no matrix yet"},
      {{"--size", "5", "--bogus", "--export", path}, "unknown operation"},
      {{"--size", "5", "--export"}, "missing argument FILE"},
      {{"--size", "5", "--load", folder.File("missing.mdf"), "--export", path}, "no such file"},
      {{"--size", "5", "--select", "6,5,1,1", "--export", path}, "outside the matrix"},
      {{"--size", "5", "--select", "5,5,3251,1", "--export", path}, "-3250..3250"},
      {{}, "Usage"},
      // Every argument is checked before the first operation writes.
      {{"--size", "5", "--save", early, "--toggle", "1,x"}, "not a list of 2 whole numbers"},
      {{"--size", "5", "--save", early, "--toggle", "1,9"}, "outside 1..5"},
      {{"--size", "5", "--save", early, "--toggle", "2,2"}, "the diagonal holds no edge"},
      {{"--size", "5", "--save", early, "--swap", "0,1"}, "outside 1..5"},
      {{"--size", "5", "--save", early, "--select", "1,6,1,1"}, "outside the matrix"},
      {{"--size", "5", "--save", early, "--select", "1,1,-3251,1"}, "-3250..3250"},
      {{"--size", "5", "--save", early, "--size", "1e400"}, "'1e400' is too large"},
      {{"--size", "5", "--save", early, "--toggle", "1,99999999999999999999"},
       "'99999999999999999999' is too large"},
      {{"--size", "5", "--save", early, "--export", ""}, "the file name is empty"},
      {{"--size", "5", "--save", early, "--size", "9", "--toggle", "6,10"}, "outside 1..9"},
      {{"--size", "5", "--save", early, "--random-fill", "many"}, "--random-fill: "},
      {{"--size", "5", "--save", early, "--sequence", "x"}, "--sequence: 'x' is not a list"},
      {{"--size", "5", "--save", early, "--list-sequence", "70000"}, "does not fit in 16 bits"},
      {{"--size", "5", "--save", early, "--stamp-fill", "1,50"}, "is not three values"},
      {{"--size", "5", "--save", early, "--stamp-fill", "1,0,0"}, "--stamp-fill: "},
      {{"--size", "5", "--save", early, "--stamp-load", ""}, "the file name is empty"},
  };
  // The cases share one folder, so a file left by one case would also fail the later ones.
  for (const auto& c : cases) {
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.exit_status, 1) << c.words;
    EXPECT_NE(outcome.err.find(c.words), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.words;
    EXPECT_FALSE(std::filesystem::exists(early)) << c.words;
  }
  // A size the line cannot know is checked when the operation runs.
  WriteBytes(folder.File("c3.txt"), "3,2\r\n\r\n\r\n\r\n");
  // The file holds three isolated vertices. Vertex 7 fits the 9 announced by --size, but the
  // import has put a matrix of 3 in its place by the time the toggle runs.
  const Outcome loaded =
      RunCli({"--size", "9", "--import", folder.File("c3.txt"), "--toggle", "2,7"});
  EXPECT_EQ(loaded.err, "kelvora-cli: --toggle: the vertex 7 lies outside 1..3; the matrix is "
                        "unchanged\n");
}

TEST(CliTest, MessagesNameTheProgramAndTheOperation) {
  TemporaryFolder folder;
  const std::string missing = folder.File("x.mdf");
  WriteBytes(folder.File("bad.txt"), "3,2\r\n2,x,\r\n\r\n\r\n");
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--load", missing}, "kelvora-cli: --load: cannot read '" + missing + "': no such file\n"},
      {{"--import", folder.File("bad.txt")},
       "kelvora-cli: --import: in '" + folder.File("bad.txt") +
           "', line 2, field 2: 'x' is not a whole number\n"},
      {{"--size", "5", "--export", folder.path().string()},
       "kelvora-cli: --export: cannot write '" + folder.path().string() + "': it is a folder\n"},
      {{"--size", "5", "--toggle", "3,3"},
       "kelvora-cli: --toggle: '3,3' names vertex 3 twice, but the diagonal holds no edge\n"},
      {{"--size", "5", "--frobnicate"},
       "kelvora-cli: --frobnicate: unknown operation (see --help)\n"},
      {{"--size", "5", "-x\x01"}, "kelvora-cli: -x\\x01: unknown operation (see --help)\n"},
      {{"--size"}, "kelvora-cli: --size: missing argument N\n"},
      {{"--clear"},
       "kelvora-cli: --clear: there is no matrix yet; start with --size, --load or --import\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(CliTest, HelpAndVersionFollowTheUsualConventions) {
  const Outcome help = RunCli({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.err, "");
  const Outcome short_help = RunCli({"-h"});
  EXPECT_EQ(short_help.exit_status, 0);
  EXPECT_EQ(short_help.out, help.out);
  // The line break and two spaces in front tie the match to the start of an entry, so a mention
  // elsewhere in the help does not count.
  EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  --version "), std::string::npos) << help.out;

  const Outcome version = RunCli({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.err, "");
  // At least one character must stand between the name and the line break. Otherwise number would
  // be empty and pass the digit test, or the length below would wrap around.
  ASSERT_GT(version.out.size(), std::string("kelvora-cli \n").size());
  EXPECT_EQ(version.out.rfind("kelvora-cli ", 0), 0u) << version.out;
  // The prefix takes 12 characters and the final line break one more, hence the 13.
  const std::string number = version.out.substr(12, version.out.size() - 13);
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << version.out;
  EXPECT_EQ(version.out.back(), '\n');
}

TEST(CliTest, SelectAcceptsSignedExtentsAndHelpListsEveryOperation) {
  // Only the starting cell has to lie inside the matrix. A negative extent runs up or left and
  // includes that cell, so 15,15,10,-20 spans rows 15..24 and columns -4..15 of a 20-vertex matrix
  // and is still accepted.
  Outcome outcome = RunCli({"--size", "20", "--select", "10,10,-3,-4", "--select", "1,1,20,1",
                            "--select", "15,15,10,-20"});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  outcome = RunCli({"--help"});
  EXPECT_EQ(outcome.exit_status, 0);
  for (const char* name : {"--help", "--size", "--load", "--save", "--import", "--export",
                           "--toggle", "--swap", "--clear", "--rebuild", "--select", "--status",
                           "--autocomplete", "--vacancies", "--verify", "--props", "--gauss",
                           "--arrange", "--version"}) {
    // A name either opens its entry or follows a short form, as in -h, --help. The space after it
    // keeps a longer name from matching.
    EXPECT_TRUE(outcome.out.find(std::string("\n  ") + name + " ") != std::string::npos ||
                outcome.out.find(std::string(", ") + name + " ") != std::string::npos)
        << name;
  }
}

TEST(CliTest, StatusPrintsThePanelsOfTheSelection) {
  // The negative extents leave the position at (10,10). --select takes rows before columns, while
  // the panel prints columns first, so -3,-4 shows as 4x3. Both mirror cells of each edge lie in
  // the selection, which makes two edges count as 4.
  const Outcome outcome = RunCli({"--size", "20", "--toggle", "8,9", "--toggle", "9,10", "--select",
                                  "10,10,-3,-4", "--status"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // Rows 8..10 by columns 7..10 hold (8, 9), (9, 8), (9, 10) and (10, 9).
  EXPECT_EQ(outcome.out, "Position: (10,10)  \nSelection: 4x3  \nNodes: 4  \n");
}

TEST(CliTest, MessagesPrintOneLinePerLine) {
  std::ostringstream out;
  std::ostringstream err;
  cli::CliHost host(out, err, false);
  // Each \r becomes a line break and one more ends the text, while the empty caption adds no line.
  // The question is answered with Yes.
  EXPECT_EQ(host.ShowMessage("first\rsecond", "", MessageIcon::None, MessageButtons::YesNo),
            MessageAnswer::Yes);
  EXPECT_EQ(out.str(), "first\nsecond\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace kelvora
