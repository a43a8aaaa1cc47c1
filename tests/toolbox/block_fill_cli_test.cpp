/*
 * Runs the block fills through the command line and compares the result with the same fill called
 * directly in the core. CoreRun gives the expected matrix from a fresh state, while the command
 * line side starts from a saved file and writes another, so saving and loading are part of what is
 * compared. A second test compares the error text of refused fills word for word.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/cli/cli.h"
#include "core/matrix_files.h"
#include "tests/core/test_files.h"
#include "tests/toolbox/block_graphs.h"
#include "toolbox/fill_spread.h"
#include "toolbox/smart_fill.h"

namespace kelvora {
namespace {

// The matrix a core run of `fill` leaves on `start` with the selection given.
CellMatrix CoreRun(const CellMatrix& start, int d, RunResult (*fill)(GraphState&, Host&),
                   int row, int col, int size) {
  GraphState state;
  Host host;
  // EXPECT is used because the ASSERT macros return without a value, which compiles only in a
  // function returning void.
  EXPECT_TRUE(InstallMatrix(state, host, start, d));
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = state.SelCols = static_cast<std::int16_t>(size);
  EXPECT_EQ(fill(state, host).end, RunEnd::Finished);
  return state.Matrix;
}

TEST(BlockFillCliTest, RunsEachFillOnTheSelection) {
  testing::TemporaryFolder folder;
  const std::string start = folder.File("skeleton.mdf");
  const std::string result = folder.File("result.mdf");
  const CellMatrix skeleton = testing::CanonicalSkeleton(37, 12);
  {
    GraphState state;
    Host host;
    ASSERT_TRUE(InstallMatrix(state, host, skeleton, 12));
    ASSERT_TRUE(SaveMatrixFile(state, start));
  }
  const struct {
    const char* operation;
    RunResult (*fill)(GraphState&, Host&);
  } fills[] = {{"--smart-fill", SmartFill}, {"--fill-all-2", FillAll2},
               {"--fill-spread", FillAndSpread}};
  for (const auto& fill : fills) {
    std::ostringstream out;
    std::ostringstream err;
    // For D = 12 the vertex blocks start at 8, 13, 18, 23, 28 and 33, so 18,28,5,5 is exactly the
    // block between the third and the fifth.
    ASSERT_EQ(cli::Run({"--load", start, "--select", "18,28,5,5", fill.operation, "--save",
                        result},
                       out, err),
              0)
        << fill.operation << ": " << err.str();
    EXPECT_EQ(out.str(), "");
    GraphState loaded;
    Host host;
    ASSERT_TRUE(LoadMatrixFile(loaded, host, result));
    EXPECT_EQ(loaded.Matrix, CoreRun(skeleton, 12, fill.fill, 18, 28, 5)) << fill.operation;
    // Without this line the comparison above would also pass if both runs had changed nothing.
    EXPECT_NE(loaded.Matrix, skeleton) << fill.operation;
  }
}

TEST(BlockFillCliTest, SaysWhyItRefuses) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--size", "10", "--select", "7,9,2,1", "--smart-fill"},
       "kelvora-cli: --smart-fill: the selection must be square, of at least one cell, for Smart "
       "Fill; the matrix is unchanged\n"},
      {{"--size", "10", "--select", "3,3,3,3", "--fill-spread"},
       "kelvora-cli: --fill-spread: the selection must be at most 2 x 2 cells, one block between "
       "two vertex blocks, for Fill & Spread; the matrix is unchanged\n"},
      {{"--size", "5", "--fill-all-2"},
       "kelvora-cli: --fill-all-2: there is no block between the vertex blocks to fill at this "
       "size\n"},
  };
  for (const auto& test : cases) {
    std::ostringstream out;
    std::ostringstream err;
    // The refusal is printed after the program name and the option, with a small first letter and
    // a line end in place of the full stop.
    EXPECT_EQ(cli::Run(test.arguments, out, err), 1);
    EXPECT_EQ(err.str(), test.message);
  }
}

}  // namespace
}  // namespace kelvora
