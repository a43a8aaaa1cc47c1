#include "apps/cli/cli.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(ReadBytes(text), "5,4\r\n2,5,\r\n1,3,\r\n2,4,\r\n3,5,\r\n1,4,\r\n");
  outcome = RunCli({"--import", text, "--save", imported});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(ReadBytes(imported), ReadBytes(built));
}

TEST(CliTest, SwapRelabelsAndRebuildClearsJunk) {
  TemporaryFolder folder;
  const std::string path = folder.File("out.txt");
  Outcome outcome = RunCli({"--size", "4", "--toggle", "1,2", "--swap", "2,4", "--clear",
                            "--toggle", "3,4", "--rebuild", "--export", path});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(ReadBytes(path), "4,3\r\n\r\n\r\n4,\r\n3,\r\n");
  outcome = RunCli({"--size", "4", "--toggle", "1,2", "--swap", "2,4", "--export", path});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(ReadBytes(path), "4,3\r\n4,\r\n\r\n\r\n1,\r\n");
}

TEST(CliTest, ErrorsStopTheRunAndWriteNothing) {
  TemporaryFolder folder;
  const std::string path = folder.File("never.txt");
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
      {{"--size", "5", "--export"}, "needs an argument"},
      {{"--size", "5", "--load", folder.File("missing.mdf"), "--export", path}, "does not exist"},
      {{"--size", "5", "--select", "6,5,1,1", "--export", path}, "outside the matrix"},
      {{"--size", "5", "--select", "5,5,3251,1", "--export", path}, "-3250..3250"},
      {{}, "Usage"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.exit_status, 1) << c.words;
    EXPECT_NE(outcome.err.find(c.words), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.words;
  }
}

TEST(CliTest, SelectAcceptsSignedExtentsAndHelpListsEveryOperation) {
  Outcome outcome = RunCli({"--size", "20", "--select", "10,10,-3,-4", "--select", "1,1,20,1",
                            "--select", "15,15,10,-20"});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  outcome = RunCli({"--help"});
  EXPECT_EQ(outcome.exit_status, 0);
  for (const char* name : {"--help", "--size", "--load", "--save", "--import", "--export",
                           "--toggle", "--swap", "--clear", "--rebuild", "--select", "--status",
                           "--autocomplete", "--vacancies", "--verify", "--props", "--gauss",
                           "--arrange"}) {
    EXPECT_NE(outcome.out.find(std::string("\n  ") + name + " "), std::string::npos) << name;
  }
}

TEST(CliTest, StatusPrintsThePanelsOfTheSelection) {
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
  EXPECT_EQ(host.ShowMessage("first\rsecond", "", MessageIcon::None, MessageButtons::YesNo),
            MessageAnswer::Yes);
  EXPECT_EQ(out.str(), "first\nsecond\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace kelvora
