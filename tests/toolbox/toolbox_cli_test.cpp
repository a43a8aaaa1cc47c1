/*
 * Runs the command-line front end in-process through cli::Run and checks its exit code and what it
 * writes to two string streams, one for results and one for messages. The options act in the order
 * given on one matrix, so --size comes ahead of the commands that need one. Refused placements are
 * reported but leave the exit code at 0, while a command without a matrix returns 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/cli/cli.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

TEST(ToolboxCliTest, CompletesAndCountsVacancies) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("ten.txt");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(cli::Run({"--size", "10", "--vacancies", "--autocomplete", "--vacancies", "--export",
                      path},
                     out, err),
            0)
      << err.str();
  // An empty matrix of 10 vertices has 10 * 9 / 2 = 45 vacancies; after --autocomplete none is
  // left.
  EXPECT_EQ(out.str(), "45\n0\n");
  EXPECT_EQ(err.str(), "");
  const std::string text = testing::ReadBytes(path);
  // Cuts the text at its second line end, so the header and the whole first row are compared.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2)), "10,6\r\n2,3,4,");
}

TEST(ToolboxCliTest, ShowsProgressOnATerminalOnly) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(cli::Run({"--size", "200", "--autocomplete", "--vacancies"}, out, err,
                     /*progress_on_terminal=*/true),
            0);
  EXPECT_NE(err.str().find("\r50%"), std::string::npos);
  EXPECT_NE(err.str().find("\r100%"), std::string::npos);
  EXPECT_EQ(out.str(), "0\n") << "the count stands alone on its line";
}

TEST(ToolboxCliTest, ReportsRefusedPlacementsOnOneLineAndGoesOn) {
  // D = 23 is odd: vertex 1 is never saturated and meets the byte limit.
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(cli::Run({"--size", "132", "--autocomplete", "--props"}, out, err), 0);
  EXPECT_EQ(err.str(),
            "kelvora-cli: --autocomplete: AutoComplete could not place 4 edges: a cell code would "
            "have left 0..255; the first was at row 1, column 129\n");
  EXPECT_EQ(out.str().rfind("Graph size: 132\n", 0), 0u) << "the run goes on";
}

TEST(ToolboxCliTest, NeedsAMatrix) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"--vacancies"}, out, err), 1);
  EXPECT_NE(err.str().find("no matrix yet"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
