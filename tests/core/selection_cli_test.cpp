#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/cli_runner.h"

namespace kelvora {
namespace {

using testing::RunCli;

TEST(SelectionCliTest, SpaceDeleteAndCodesWorkOnTheSelection) {
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      // Space over rows 1..2, columns 1..3 of N = 5 (D = 4): (1,2) and (1,3)
      // are placed, (2,3) has become a path cell and is skipped.
      {{"--size", "5", "--select", "1,1,2,3", "--space", "--codes"}, "4\t1\t1\n1\t2\t2\n"},
      // Delete removes the edge cells of the selection and their mirrors:
      // vertex 2 is left alone, and with it the path 2-1-3.
      {{"--size", "5", "--select", "1,1,2,3", "--space", "--select", "1,2,1,1", "--delete",
        "--select", "1,1,3,3", "--codes"},
       "2\t0\t1\n0\t0\t0\n1\t0\t2\n"},
      // A selection reaching past the matrix works on its part inside.
      {{"--size", "5", "--select", "4,4,9,9", "--space", "--codes"}, "2\t1\n1\t2\n"},
      // A negative extent visits nothing.
      {{"--size", "5", "--select", "3,3,-2,-2", "--space", "--select", "1,1,5,5", "--codes"},
       "0\t0\t0\t0\t0\n0\t0\t0\t0\t0\n0\t0\t0\t0\t0\n0\t0\t0\t0\t0\n0\t0\t0\t0\t0\n"},
  };
  for (const auto& test : cases) {
    const testing::CliOutcome outcome = RunCli(test.arguments);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, test.out) << test.arguments.size();
  }
  for (const char* operation : {"--space", "--delete", "--codes"}) {
    EXPECT_NE(RunCli({operation}).err.find("no matrix yet"), std::string::npos) << operation;
    EXPECT_NE(RunCli({"--help"}).out.find(std::string("  ") + operation + " "), std::string::npos)
        << operation;
  }
}

}  // namespace
}  // namespace kelvora
