/*
 * Checks that undo and redo restore the matrix exactly, at two levels. The first tests drive the
 * command line and compare saved files or printed output; the others work on a GraphState and an
 * UndoHistory directly and compare Snapshots. Direct use follows a fixed order: Reset on the
 * starting state, edit the matrix, then Record with the ViewPlace that held before the edit.
 * Record returns whether a step was made, and the tests rely on that to know how many undos to
 * expect.
 */
#include "core/undo_history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/core/cli_runner.h"
#include "tests/core/recording_host.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::TemporaryFolder;

// What a step must bring back: N, D, every cell, the selection and the view.
struct Snapshot {
  int GraphSize;
  int DoubleDegree;
  std::vector<std::uint8_t> Cells;
  ViewPlace Place;

  // Copies the cells out, so a snapshot stays as it was while the state is edited further.
  static Snapshot Of(const GraphState& state) {
    return {state.GraphSize, state.DoubleDegree, state.Matrix.RowMajorCells(),
            ViewPlace::Of(state)};
  }
  bool operator==(const Snapshot&) const = default;
};

// Each command, undone and redone through the command line, gives back the
// matrix file before it and after it byte for byte.
TEST(UndoHistoryTest, EveryKindOfCommandIsUndoneAndRedoneExactly) {
  TemporaryFolder folder;
  const std::string loaded = folder.File("loaded.mdf");
  const std::string imported = folder.File("imported.txt");
  const std::string stamp = folder.File("stamp.txt");
  const std::string permutations = folder.File("permutations.txt");
  testing::WriteBytes(permutations, "0102030405\r\n0201040305\r\n0504030201\r\n");
  // The files for the load and import cases come from runs of their own, with sizes 26 and 5,
  // while the cases reading them start at 50 and 10. Those steps therefore start from a matrix of
  // another size than the file was made with.
  ASSERT_EQ(RunCli({"--size", "26", "--autocomplete", "--save", loaded}).exit_status, 0);
  ASSERT_EQ(RunCli({"--size", "5", "--toggle", "1,2", "--toggle", "2,3", "--export", imported})
                .exit_status,
            0);
  const struct {
    const char* name;
    // Runs before the first save, so its own steps lie below the one under test.
    std::vector<std::string> setup;
    // Has to make exactly one step: a single undo must reach the file saved before it, and a
    // single redo the file saved after it.
    std::vector<std::string> command;
  } cases[] = {
      {"add an edge", {"--size", "10"}, {"--toggle", "3,7"}},
      {"remove an edge", {"--size", "10", "--toggle", "3,7"}, {"--toggle", "3,7"}},
      {"greedy completion", {"--size", "50"}, {"--autocomplete"}},
      {"greedy completion, large", {"--size", "401"}, {"--autocomplete"}},
      {"clear", {"--size", "50", "--autocomplete"}, {"--clear"}},
      {"swap", {"--size", "50", "--autocomplete"}, {"--swap", "3,40"}},
      {"new size", {"--size", "50", "--autocomplete"}, {"--size", "17"}},
      {"load", {"--size", "50", "--autocomplete"}, {"--load", loaded}},
      {"import", {"--size", "10", "--toggle", "1,2"}, {"--import", imported}},
      {"arrange", {"--size", "50", "--autocomplete", "--swap", "1,9"}, {"--arrange"}},
      {"sequence send", {"--size", "50"}, {"--sequence", "0"}},
      {"random fill", {"--size", "26", "--select", "1,1,6,26"}, {"--random-fill", "2"}},
      {"smart fill", {"--size", "37", "--sequence", "0", "--select", "18,28,5,5"}, {"--smart-fill"}},
      {"fill all 2", {"--size", "37", "--sequence", "0"}, {"--fill-all-2"}},
      {"fill and spread", {"--size", "37", "--sequence", "0", "--select", "18,28,5,5"},
       {"--fill-spread"}},
      {"space", {"--size", "50", "--select", "1,1,3,50"}, {"--space"}},
      {"permutation put", {"--size", "50", "--perm-load", permutations, "--select", "9,15,1,1"},
       {"--perm-put"}},
      {"solve matrix", {"--size", "37", "--perm-load", permutations}, {"--solve", "0,0"}},
      {"row sweep", {"--size", "150", "--perm-load", permutations}, {"--rs"}},
      {"column sweep, inverted", {"--size", "150", "--perm-load", permutations}, {"--csi"}},
      {"super-block sweep", {"--size", "150", "--perm-load", permutations}, {"--esc"}},
      {"delete", {"--size", "50", "--autocomplete", "--select", "1,1,3,50"}, {"--delete"}},
      {"stamp put",
       {"--size", "50", "--toggle", "1,2", "--select", "1,1,3,3", "--stamp-save", stamp,
        "--stamp-load", stamp, "--select", "10,20,1,1"},
       {"--stamp-put"}},
      {"stamp fill",
       {"--size", "50", "--toggle", "1,2", "--select", "1,1,3,3", "--stamp-save", stamp,
        "--stamp-load", stamp},
       {"--stamp-fill", "5,6,1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The four names are reused by every case, each run writing over the files of the one before.
    const std::string before = folder.File("before.mdf");
    const std::string after = folder.File("after.mdf");
    const std::string undone = folder.File("undone.mdf");
    const std::string redone = folder.File("redone.mdf");
    // One run does everything in order: setup, save, command, save, undo, save, redo, save.
    std::vector<std::string> arguments = c.setup;
    arguments.insert(arguments.end(), {"--save", before});
    arguments.insert(arguments.end(), c.command.begin(), c.command.end());
    arguments.insert(arguments.end(),
                     {"--save", after, "--undo", "--save", undone, "--redo", "--save", redone});
    const testing::CliOutcome outcome = RunCli(arguments);
    ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
    // A command that changed nothing would prove nothing about undo, so the test ends here rather
    // than comparing equal files.
    ASSERT_NE(ReadBytes(before), ReadBytes(after));
    EXPECT_EQ(ReadBytes(undone), ReadBytes(before));
    EXPECT_EQ(ReadBytes(redone), ReadBytes(after));
  }
}

TEST(UndoHistoryTest, CommandsThatChangeNothingMakeNoStep) {
  // The second completion finds a complete graph; the one undo takes the
  // first completion back, and there is nothing left to undo.
  testing::CliOutcome outcome =
      RunCli({"--size", "10", "--autocomplete", "--autocomplete", "--undo", "--vacancies"});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  // An empty matrix of 10 vertices has 10 * 9 / 2 = 45 open pairs, so 45 shows that the undo went
  // back past the first completion. Had the second completion made a step, the undo would have
  // stopped at the completed graph.
  EXPECT_EQ(outcome.out, "45\n");
  outcome = RunCli({"--size", "10", "--autocomplete", "--autocomplete", "--undo", "--undo"});
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(outcome.err.find("--undo"), std::string::npos) << outcome.err;

  // The first matrix is where the history starts.
  outcome = RunCli({"--size", "10", "--undo"});
  EXPECT_EQ(outcome.exit_status, 1);

  // A refused command and a selection change record nothing either.
  GraphState state;
  testing::RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 10, 6));
  UndoHistory history;
  history.Reset(state);
  const ViewPlace before = ViewPlace::Of(state);
  // Size 4000 is refused and the state keeps its matrix, so Record finds no difference.
  EXPECT_FALSE(InitMatrix(state, host, 4000, 6));
  EXPECT_FALSE(history.Record(state, "size", before));
  // Only the selection moves here. A step needs a changed matrix; a changed place alone does not
  // make one.
  state.CursorRow = 4;
  state.SelRows = 3;
  EXPECT_FALSE(history.Record(state, "select", before));
  EXPECT_FALSE(history.CanUndo());
}

TEST(UndoHistoryTest, StepsBringBackTheSelectionAndTheViewOfTheirTime) {
  GraphState state;
  testing::RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 30, 10));
  UndoHistory history;
  history.Reset(state);
  state.CursorRow = 5;
  state.CursorCol = 7;
  state.SelRows = -3;
  state.SelCols = 2;
  state.SelectionVisible = true;
  state.TopRow = 4;
  state.LeftCol = 2;
  const Snapshot start = Snapshot::Of(state);

  // Taken before the edit, because by the time Record runs the state shows only the new place.
  const ViewPlace before = ViewPlace::Of(state);
  ASSERT_EQ(state.Matrix.ToggleEdge(5, 7), EditResult::Done);
  // Cursor and view move along with the edit, so the step has two places to keep: undo must return
  // to row 5 and top row 4, redo to row 20 and top row 15.
  state.CursorRow = 20;
  state.TopRow = 15;
  ASSERT_TRUE(history.Record(state, "edit (5,7)", before));
  const Snapshot after = Snapshot::Of(state);
  EXPECT_EQ(history.UndoName(), "edit (5,7)");

  ASSERT_TRUE(history.Undo(state, host));
  EXPECT_EQ(Snapshot::Of(state), start);
  EXPECT_EQ(history.RedoName(), "edit (5,7)");
  EXPECT_FALSE(history.CanUndo());
  ASSERT_TRUE(history.Redo(state, host));
  EXPECT_EQ(Snapshot::Of(state), after);
  EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistoryTest, UndoAndRedoAreRefusedWhileAProcedureRuns) {
  GraphState state;
  testing::RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 10, 6));
  UndoHistory history;
  history.Reset(state);
  ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
  ASSERT_TRUE(history.Record(state, "edit (1,2)", ViewPlace::Of(state)));
  const Snapshot edited = Snapshot::Of(state);
  {
    // The state counts as busy until the guard goes out of scope at the end of this block.
    LongProcedureGuard guard(state, "AutoComplete");
    ASSERT_TRUE(guard.acquired());
    // There is a step to undo, so the refusal comes from the running procedure alone, and the
    // message names it.
    const Status status = history.Undo(state, host);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message(), "Please wait: AutoComplete is still running.");
    EXPECT_FALSE(history.Redo(state, host));
    // What a procedure changes is recorded only once it has returned.
    ASSERT_EQ(state.Matrix.ToggleEdge(3, 4), EditResult::Done);
    EXPECT_FALSE(history.Record(state, "AutoComplete", ViewPlace::Of(state)));
    // Toggling the same edge again takes it out, so the state can be compared with the edited
    // snapshot below.
    ASSERT_EQ(state.Matrix.ToggleEdge(3, 4), EditResult::Done);
  }
  EXPECT_EQ(Snapshot::Of(state), edited);
  // The refused undo has not used up the step recorded before the guard.
  EXPECT_TRUE(history.CanUndo());
}

// Random edits, swaps, clears and new sizes, each a step: undoing all of
// them passes every earlier state backwards, redoing passes them forwards,
// and a new step after an undo drops what could have been redone.
TEST(UndoHistoryTest, RandomScriptsWalkBackAndForthThroughEveryState) {
  // A fixed seed repeats the same scripts on each run with the same standard library. The engine's
  // numbers are laid down by the standard, but those of uniform_int_distribution are not.
  std::mt19937 random(20261222);
  for (int script = 0; script < 6; ++script) {
    SCOPED_TRACE(script);
    GraphState state;
    testing::RecordingHost host;
    ASSERT_TRUE(InitMatrix(state, host, 40, 12));
    UndoHistory history;
    history.Reset(state);
    std::vector<Snapshot> states{Snapshot::Of(state)};
    // states[i] is the state after recorded step i and befores[i] the place handed to Record for
    // it. No step leads to states[0], so befores[0] only fills the slot and keeps the indexes
    // aligned.
    std::vector<ViewPlace> befores{ViewPlace()};
    for (int step = 0; step < 40; ++step) {
      const ViewPlace before = ViewPlace::Of(state);
      // Read again for each step, since a new size changes N and the vertices drawn must stay
      // within 1..N.
      const int n = state.GraphSize;
      std::uniform_int_distribution<int> vertex(1, n);
      // Every kind of write the matrix knows: the history compares only
      // the rows the matrix says it wrote.
      switch (random() % 12) {
        case 0:
          // Sizes run from 10 to 309. D goes from 12 to 8 the first time, so undo has to bring
          // back D as well as N.
          ASSERT_TRUE(InitMatrix(state, host, 10 + static_cast<int>(random() % 300), 8));
          break;
        case 1:
          state.Matrix.Clear();
          break;
        case 2:
          (void)state.Matrix.SwapRows(vertex(random), vertex(random));
          break;
        case 3:  // many edits at once, a difference large enough to be packed
          for (int i = 0; i < 3 * n; ++i) (void)state.Matrix.ToggleEdge(vertex(random), vertex(random));
          break;
        case 4:
          (void)state.Matrix.SwapColumns(vertex(random), vertex(random));
          break;
        case 5:
          // Puts a code from 0 to 8 into any cell, the diagonal included, so the history must
          // restore cells as they are and cannot derive them from the edges.
          state.Matrix.Set(vertex(random), vertex(random), static_cast<std::uint8_t>(random() % 9));
          break;
        case 6:
          (void)state.Matrix.RebuildPathCounts();
          break;
        case 7: {  // a matrix of the same size read from a file
          CellMatrix other(n);
          (void)other.ToggleEdge(1, n);
          const std::vector<std::uint8_t> bytes = other.ToColumnMajor();
          ASSERT_TRUE(InstallMatrix(state, host, CellMatrix::FromColumnMajor(n, bytes.data()), 8));
          break;
        }
        default:
          (void)state.Matrix.ToggleEdge(vertex(random), vertex(random));
      }
      // The place moves on every pass, even when the matrix stayed the same and no step is
      // recorded.
      state.CursorRow = static_cast<std::int16_t>(vertex(random));
      state.TopRow = vertex(random) - 1;
      // Some passes change nothing, so both lists grow only when a step was really made.
      if (history.Record(state, "step " + std::to_string(step), before)) {
        befores.push_back(before);
        states.push_back(Snapshot::Of(state));
      }
    }
    // Makes sure the walks below cover more than 20 states, which means at least 20 recorded
    // steps.
    ASSERT_GT(states.size(), 20u);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(history.Undo(state, host));
      Snapshot expected = states[i - 1];
      // The cells are those after step i - 1, but the place is the one just before step i. They
      // differ when a pass in between moved the cursor without making a step: if passes 3 and 5
      // record and 4 does not, undoing 5 returns to the place pass 4 left.
      expected.Place = befores[i];
      ASSERT_EQ(Snapshot::Of(state), expected) << "after undoing step " << i;
    }
    EXPECT_FALSE(history.CanUndo());
    for (std::size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(history.Redo(state, host));
      // Redo needs no such correction, as states[i] was taken right after its step was recorded.
      ASSERT_EQ(Snapshot::Of(state), states[i]) << "after redoing step " << i;
    }
    // Two steps are now waiting to be redone, and the new edit must drop both.
    ASSERT_TRUE(history.Undo(state, host));
    ASSERT_TRUE(history.Undo(state, host));
    ASSERT_EQ(state.Matrix.ToggleEdge(1, 2), EditResult::Done);
    ASSERT_TRUE(history.Record(state, "new", ViewPlace::Of(state)));
    EXPECT_FALSE(history.CanRedo());
  }
}

TEST(UndoHistoryTest, TheOldestStepsGoFirstWhenTheHistoryIsFull) {
  GraphState state;
  testing::RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 200, 28));
  UndoHistory probe;
  probe.Reset(state);
  // Measured after Reset and before any step, this is what the history holds for the matrix alone.
  const std::size_t shadow = probe.MemoryUsed();
  // Room for the shadow and a few single-edge steps, not for twenty.
  UndoHistory history(shadow + 2000);
  history.Reset(state);
  std::vector<Snapshot> states{Snapshot::Of(state)};
  for (int i = 1; i <= 20; ++i) {
    // The edges 1-101 to 20-120 share no vertex, so each step adds one edge and no paths, and the
    // steps stay small and alike.
    ASSERT_EQ(state.Matrix.ToggleEdge(i, i + 100), EditResult::Done);
    ASSERT_TRUE(history.Record(state, "edit", ViewPlace::Of(state)));
    states.push_back(Snapshot::Of(state));
    // The limit holds after each step, although Record accepted it: room is made by dropping older
    // steps, not by refusing the new one.
    EXPECT_LE(history.MemoryUsed(), shadow + 2000);
  }
  int undone = 0;
  while (history.CanUndo()) {
    ASSERT_TRUE(history.Undo(state, host));
    ++undone;
    // The first undo must give states[19], the next states[18] and so on, which shows that the
    // steps still held are the newest ones without a gap.
    EXPECT_EQ(Snapshot::Of(state).Cells, states[20 - undone].Cells);
  }
  EXPECT_GT(undone, 0);
  // Fewer than 20 undos means that the earliest steps were dropped.
  EXPECT_LT(undone, 20);
}

}  // namespace
}  // namespace kelvora
