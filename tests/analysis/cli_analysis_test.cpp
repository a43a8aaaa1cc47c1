/*
 * Runs the command line program on whole argument lists and compares its exit status, its output
 * and an exported file with known results. Arguments take effect in the order given, so a matrix
 * has to be set up by --size before the analysis operations, and a selection matters only to what
 * follows it. ShuffledPetersen supplies the common start, a graph whose summary and determinant
 * are known whatever its numbering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/analysis/test_graphs.h"
#include "tests/core/cli_runner.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using Outcome = testing::CliOutcome;
using testing::RunCli;

// --size 10 and the Petersen graph under a shuffled numbering.
std::vector<std::string> ShuffledPetersen() {
  std::vector<std::string> arguments = {"--size", "10"};
  for (const auto& [a, b] :
       testing::Renumbered(testing::PetersenEdges(), testing::RandomNumbering(10, 5))) {
    arguments.push_back("--toggle");
    arguments.push_back(std::to_string(a) + "," + std::to_string(b));
  }
  return arguments;
}

TEST(CliAnalysisTest, VerifyPropsAndGaussPrintTheirTexts) {
  std::vector<std::string> arguments = ShuffledPetersen();
  for (const char* operation : {"--verify", "--props", "--gauss"}) arguments.push_back(operation);
  // The second --verify comes after a selection of 2 rows by 3 columns, hence the 6 cells expected
  // at the end.
  for (const char* operation : {"--select", "1,1,2,3", "--verify"}) arguments.push_back(operation);
  const Outcome outcome = RunCli(arguments);
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  const std::string section_start = "Section summary:\n";
  // The summary counts matrix cells, so the 15 edges appear as 30. The determinant follows from
  // the eigenvalues 3, 1 (5 times) and -2 (4 times): 3 * 2^4 = 48.
  EXPECT_EQ(outcome.out.substr(0, outcome.out.find(section_start)),
            "Matrix summary:\n > 0 blanks\n > 30 edges of 30\n > 100 cells of 100\n > 0 errors\n"
            "Graph size: 10\nGraph degree: 3\nNumber of cells: 100\nNumber of edges: 30\n"
            "Moore bound: 30\nGraph completion: 100%\n"
            "Determinant = 48\n");
  EXPECT_NE(outcome.out.find(section_start + " > Blue dots: "), std::string::npos);
  EXPECT_NE(outcome.out.find(" > Total cells: 6\n"), std::string::npos);
}

TEST(CliAnalysisTest, VerifyReadsOnlyTheSelectionInsideTheMatrix) {
  const struct {
    std::vector<std::string> arguments;
    const char* last_line;
  } cases[] = {
      // Rows 9..10 and columns 8..10 of a 10-vertex matrix: 6 cells.
      {{"--size", "10", "--select", "9,8,5,7", "--verify"}, " > Total cells: 6"},
      // A new size hides the selection: the whole matrix is verified.
      {{"--size", "3250", "--select", "100,100,528,449", "--size", "52", "--verify"},
       " > 0 errors"},
  };
  for (const auto& test : cases) {
    const Outcome outcome = RunCli(test.arguments);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
    // Drops the final line end so that the search finds the one before the last line. If there is
    // none, npos + 1 wraps to 0 and the whole text is compared.
    const std::string text = outcome.out.substr(0, outcome.out.size() - 1);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), test.last_line) << outcome.out;
  }
}

TEST(CliAnalysisTest, GaussShowsOnlyCorrectDigits) {
  // The determinant of the greedy completion of 50 vertices is the integer
  // 118155902976 (the elimination alone gives 118155902975.964).
  const Outcome outcome = RunCli({"--size", "50", "--autocomplete", "--gauss"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Determinant = 118155902976\n");
}

TEST(CliAnalysisTest, PropsRoundTheCompletionOnce) {
  const Outcome outcome = RunCli({"--size", "400", "--toggle", "1,2", "--props"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // The line ends on both sides pin the whole line, so further digits such as 0.025% would not
  // match.
  EXPECT_NE(outcome.out.find("\nGraph completion: 0.03%\n"), std::string::npos) << outcome.out;
}

TEST(CliAnalysisTest, ArrangeRenumbersIntoTheCanonicalForm) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("arranged.txt");
  std::vector<std::string> arguments = ShuffledPetersen();
  for (const std::string& operation : {std::string("--arrange"), std::string("--export"), path}) {
    arguments.push_back(operation);
  }
  const Outcome outcome = RunCli(arguments);
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  const std::string text = testing::ReadBytes(path);
  // Vertex 1's line lists 2, 3, 4 and vertex 2's lists 1, 5, 6.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n", 6) + 2) + 2),
            "10,6\r\n2,3,4,\r\n1,5,6,\r\n");
}

TEST(CliAnalysisTest, OperationsNeedAMatrixAndAreListed) {
  for (const char* operation : {"--verify", "--props", "--gauss", "--arrange"}) {
    // No --size is given, so each operation meets a program without a matrix.
    const Outcome outcome = RunCli({operation});
    EXPECT_EQ(outcome.exit_status, 1) << operation;
    EXPECT_NE(outcome.err.find("there is no matrix yet"), std::string::npos) << operation;
    EXPECT_NE(RunCli({"--help"}).out.find(operation), std::string::npos) << operation;
  }
}

}  // namespace
}  // namespace kelvora
