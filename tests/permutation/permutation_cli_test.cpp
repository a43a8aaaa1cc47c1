/*
 * Runs the permutation options of the command line on small files written to a temporary folder,
 * then checks the exit status, output, error text or exported file. The options act from left to
 * right on one matrix, so a size and a loaded file come before the commands that use them.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/core/cli_runner.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::TemporaryFolder;
using testing::WriteBytes;

TEST(PermutationCliTest, LoadsPutsAndSolves) {
  TemporaryFolder folder;
  const std::string file = folder.File("three.txt");
  WriteBytes(file, "0102030405\r\n0201040305\r\n0504030201\r\n");
  // The canonical form of L = 5 has 37 vertices; (8, 13) taken by hand
  // leaves block (0, 1) to the second permutation.
  const testing::CliOutcome outcome =
      RunCli({"--perm-load", file, "--size", "37", "--toggle", "8,13", "--solve", "0,0",
              "--select", "1,2,1,1", "--perm-put", "--select", "35,1,1,1", "--perm-put"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // Block (0, 1) covers rows 8..12 and columns 13..17: permutation 1 needs the taken cell (8, 13),
  // while permutation 2 starts at (8, 14).
  EXPECT_EQ(outcome.out,
            "3 permutations of length 5\n"
            "0,1=2\n0,2=1\n0,3=1\n0,4=1\n0,5=1\n"
            "1\n-\n");  // a block from row 35 on would reach past N
}

TEST(PermutationCliTest, SweepsLeaveTheSameMatrixAsTheWindowWould) {
  TemporaryFolder folder;
  const std::string file = folder.File("id.txt");
  const std::string rs = folder.File("rs.txt");
  WriteBytes(file, "0102030405\r\n");
  for (const char* sweep : {"--rs", "--cs", "--rsi", "--csi", "--esc"}) {
    const testing::CliOutcome outcome =
        RunCli({"--size", "150", "--perm-load", file, sweep, "--export", rs});
    // All five runs export to the same file, so the status must hold before the read; otherwise an
    // earlier sweep's text could satisfy the search.
    ASSERT_EQ(outcome.exit_status, 0) << sweep << ": " << outcome.err;
    EXPECT_NE(ReadBytes(rs).find("\r\n1,"), std::string::npos)
        << sweep << ": vertex 2's first edge goes to 1 only when a block was placed";
  }
}

TEST(PermutationCliTest, RefusesABadFileOrAnswer) {
  TemporaryFolder folder;
  const std::string file = folder.File("bad.txt");
  WriteBytes(file, "01,02\r\n");
  testing::CliOutcome outcome = RunCli({"--perm-load", file});
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(outcome.err.find("in 'bad.txt', line 1: the line holds a comma"), std::string::npos)
      << outcome.err;
  outcome = RunCli({"--size", "37", "--solve", "0"});
  EXPECT_EQ(outcome.exit_status, 1);
  // The size given to the previous run does not carry over.
  outcome = RunCli({"--perm-put"});
  EXPECT_EQ(outcome.exit_status, 1) << "no matrix yet";
}

}  // namespace
}  // namespace kelvora
