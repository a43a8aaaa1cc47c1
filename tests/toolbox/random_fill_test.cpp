/*
 * Tests Random Fill from the typed iteration count to the finished matrix. A candidate edge is
 * scored by the mean diagonal sum of numbered random completions, which a CompletionPool runs on
 * several threads; a selected row then receives its best candidate and a redraw. Because a trial
 * number fixes its result, the tests can recompute scores directly and demand the same matrix,
 * labels and progress for different thread counts. Others cover refusal, closing, edits during
 * scoring and the command line.
 */
#include "toolbox/random_fill.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/cli_runner.h"
#include "tests/core/test_files.h"
#include "tests/toolbox/scan_host.h"

namespace kelvora {
namespace {

using testing::PetersenGraph;
using testing::RandomExactMatrix;

// A scan host that also counts the redraws asked of it.
class FillHost : public testing::ScanHost {
 public:
  void RedrawMatrix() override { ++redraws; }
  int redraws = 0;
};

// Installs through a host of its own, so the test's host records nothing from the installation.
GraphState StateWith(const CellMatrix& matrix, int d) {
  GraphState state;
  Host host;
  EXPECT_TRUE(InstallMatrix(state, host, matrix, d).ok());
  return state;
}

// Row and column count from 1. The values are narrowed to 16 bits, so they must fit in that range.
void Select(GraphState& state, int row, int col, int rows, int cols) {
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = static_cast<std::int16_t>(rows);
  state.SelCols = static_cast<std::int16_t>(cols);
}

CellMatrix PetersenWithout(const std::vector<VertexPair>& edges) {
  CellMatrix matrix = PetersenGraph();
  for (const VertexPair& edge : edges) {
    // ToggleEdge would add an edge that is absent, so a wrong pair in the list has to show up
    // here.
    EXPECT_EQ(matrix(edge.a, edge.b), 1);
    (void)matrix.ToggleEdge(edge.a, edge.b);
  }
  return matrix;
}

// Random completions of this one find the Petersen graph again now and
// then; the first trials get stuck.
CellMatrix PetersenWithoutFour() { return PetersenWithout({{1, 2}, {1, 6}, {7, 9}, {3, 4}}); }

// Looks at the upper triangle only, so an edge is listed once with a < b. Edges that were removed
// are not reported.
std::vector<VertexPair> EdgesAdded(const CellMatrix& before, const CellMatrix& after) {
  std::vector<VertexPair> added;
  for (int a = 1; a <= before.size(); ++a) {
    for (int b = a + 1; b <= before.size(); ++b) {
      if (before(a, b) != 1 && after(a, b) == 1) added.push_back({a, b});
    }
  }
  return added;
}

// Rounding comes before the range check: 0.5 rounds to 0 and is refused as too small. Numbers
// beyond the range of a double, 1e400 and 1e-400, still get the message about the limit they pass,
// not the one for text that is no number.
TEST(RandomFillTest, TheIterationsAnswerIsAWholePositiveNumber) {
  const struct {
    std::optional<std::string> answer;
    std::int32_t trials;  // 0: refused
    const char* message;
  } cases[] = {
      {"50", 50, ""},
      {" 7 ", 7, ""},
      {"+3", 3, ""},
      {"2.5", 2, ""},  // halves to even
      {"3.5", 4, ""},
      {"1e2", 100, ""},
      {"2147483647", 2147483647, ""},
      {std::nullopt, 0, "Random Fill was cancelled. The matrix is unchanged."},
      {"", 0, "\"\" is not a number of iterations. The matrix is unchanged."},
      {"ten", 0, "\"ten\" is not a number of iterations. The matrix is unchanged."},
      {"12abc", 0, "\"12abc\" is not a number of iterations. The matrix is unchanged."},
      {"nan", 0, "\"nan\" is not a number of iterations. The matrix is unchanged."},
      {"0", 0, "The number of iterations must be at least 1. The matrix is unchanged."},
      {"0.5", 0, "The number of iterations must be at least 1. The matrix is unchanged."},
      {"-4", 0, "The number of iterations must be at least 1. The matrix is unchanged."},
      {"1e-400", 0, "The number of iterations must be at least 1. The matrix is unchanged."},
      {"2147483648", 0,
       "The number of iterations must be at most 2147483647. The matrix is unchanged."},
      {"1e400", 0, "The number of iterations must be at most 2147483647. The matrix is unchanged."},
      {"inf", 0, "The number of iterations must be at most 2147483647. The matrix is unchanged."},
  };
  for (const auto& c : cases) {
    const std::string shown = c.answer.value_or("(cancelled)");
    // A value no answer can produce, so the check below proves that a refusal leaves the output
    // alone.
    std::int32_t trials = -1;
    const Status status = ParseTrialCount(c.answer, trials);
    if (c.trials == 0) {
      EXPECT_FALSE(status.ok()) << shown;
      EXPECT_EQ(status.message(), c.message) << shown;
      EXPECT_EQ(trials, -1) << shown;
    } else {
      EXPECT_TRUE(status.ok()) << shown << ": " << status.message();
      EXPECT_EQ(trials, c.trials) << shown;
    }
  }
}

// The edge figure is half the diagonal sum, which counts an edge from both ends: the Petersen
// graph has 15 edges and shows 30. Completion is the sum divided by N × D, so 25.5 of 60 gives
// 42.5% and 97 of 180 gives 53.89%. With D = 0 there is nothing to divide by and a dash is shown.
TEST(RandomFillTest, FiguresOfAMeanFollowThePanelsRules) {
  const struct {
    float mean;
    int n;
    int d;
    const char* edges;
    const char* completion;
  } cases[] = {
      {0.98768f * 60.0f, 10, 6, "29.6304", "98.77%"},  // x = 0.98768 is shown as 0.9877
      {60.0f, 10, 6, "30", "100%"},
      {0.0f, 10, 6, "0", "0%"},
      {25.5f, 10, 6, "12.75", "42.5%"},
      {1.0f, 3250, 114, "0.5", "0%"},  // x below 0.00005
      {97.0f, 20, 9, "48.5", "53.89%"},  // an odd degree value
      {40.0f, 10, 0, "20", "-"},        // no target degree to complete
  };
  for (const auto& c : cases) {
    const PropertyFigures figures = CompletionFigures(c.mean, c.n, c.d);
    EXPECT_EQ(figures.Edges, c.edges) << c.mean;
    EXPECT_EQ(figures.Completion, c.completion) << c.mean;
  }
}

TEST(RandomFillTest, AScoreIsTheMeanDiagonalSumOfItsTrials) {
  const CellMatrix snapshot = RandomExactMatrix(26, 12, 5);
  for (int trials : {1, 3, 8}) {
    // Summed by hand in trial order; the pool's mean may differ from it only by float rounding.
    float total = 0;
    for (std::int32_t t = 1; t <= trials; ++t) {
      CellMatrix trial = snapshot;
      RandomCompletion(trial, 10, t);
      total += static_cast<float>(DiagonalSum(trial));
    }
    // An interval of zero lets every progress value through, which the exact list below depends
    // on.
    CompletionPool pool(2, std::chrono::milliseconds(0));
    testing::ScanHost host;
    const std::optional<float> mean = ScoreRandomCompletions(snapshot, 10, trials, host, pool);
    ASSERT_TRUE(mean.has_value());
    EXPECT_FLOAT_EQ(*mean, total / static_cast<float>(trials));
    const PropertyFigures figures = CompletionFigures(*mean, 26, 10);
    EXPECT_EQ(host.labels[kEdgesValue], figures.Edges);
    EXPECT_EQ(host.labels[kCompletionValue], figures.Completion);
    // For three trials the host must see 1, 2, 3 and then 0. This relies on no trial reaching the
    // full sum 26 × 10 = 260, which would end the trials early.
    std::vector<int> progress;
    for (int t = 1; t <= trials; ++t) progress.push_back(t);
    progress.push_back(0);
    EXPECT_EQ(host.progress_maximum, trials);
    EXPECT_EQ(host.progress_values, progress);
  }
}

TEST(RandomFillTest, ProgressComingTooOftenIsLeftOutButNotTheLastZero) {
  const CellMatrix snapshot = RandomExactMatrix(50, 20, 3);
  const std::vector<VertexPair> candidates = {{1, 2}, {1, 3}, {1, 4}};
  // With an hour between reports even the first value is held back, so the closing 0 is all that
  // arrives.
  CompletionPool pool(2, std::chrono::hours(1));
  testing::ScanHost host;
  const std::optional<std::vector<float>> means = pool.Score(snapshot, 14, candidates, 20, host);
  ASSERT_TRUE(means.has_value());
  EXPECT_EQ(means->size(), 3u);
  EXPECT_EQ(host.progress_values, std::vector<int>{0});
  // The maximum is the number of trials per candidate, 20, not the 60 trials of all three
  // candidates.
  EXPECT_EQ(host.progress_maximum, 20);
}

TEST(RandomFillTest, ATrialThatCompletesTheGraphGivesTheLargestScore) {
  // One edge short of the Petersen graph: the first trial places it. Left
  // out of the mean, the sum of that trial would make the score 0.
  for (int trials : {1, 3}) {
    CompletionPool pool(3, std::chrono::milliseconds(0));
    testing::ScanHost host;
    const std::optional<float> mean =
        ScoreRandomCompletions(PetersenWithout({{1, 2}}), 6, trials, host, pool);
    ASSERT_TRUE(mean.has_value());
    EXPECT_EQ(*mean, 60.0f) << trials;
    EXPECT_EQ(host.labels[kEdgesValue], "30");
    EXPECT_EQ(host.labels[kCompletionValue], "100%");
    EXPECT_EQ(host.progress_values, (std::vector<int>{1, 0})) << "the trials end at once";
  }

  // A snapshot whose trials complete only now and then: the first one that
  // does ends the trials with the score N × D.
  const CellMatrix snapshot = PetersenWithoutFour();
  std::int32_t first = 0;
  std::int32_t stuck = 0;
  // Runs the trials directly to learn which number completes first; this is valid because the
  // trial number alone decides the result. If none of the 100 does, first stays 0 and the
  // assertion below stops the test.
  for (std::int32_t t = 1; t <= 100 && first == 0; ++t) {
    CellMatrix trial = snapshot;
    RandomCompletion(trial, 6, t);
    if (DiagonalSum(trial) == 60) {
      first = t;
    } else {
      stuck = t;
    }
  }
  ASSERT_GT(first, 1) << "the fixture needs a trial that gets stuck before one that completes";
  ASSERT_GT(stuck, 0);
  for (int threads : {1, 4}) {
    CompletionPool pool(threads, std::chrono::milliseconds(0));
    testing::ScanHost host;
    // Five more trials are requested than needed. Their results must not reach the score, even
    // when other threads have already started on them.
    EXPECT_EQ(ScoreRandomCompletions(snapshot, 6, first + 5, host, pool), 60.0f);
    // The values 1 to first, then the closing 0; the value first therefore sits at index first -
    // 1.
    EXPECT_EQ(host.progress_values.size(), static_cast<std::size_t>(first) + 1);
    EXPECT_EQ(host.progress_values[static_cast<std::size_t>(first) - 1], first);
    EXPECT_EQ(host.labels[kCompletionValue], "100%");
  }
}

TEST(RandomFillTest, EqualScoresKeepTheLeftmostColumn) {
  // On five vertices of degree 2 every greedy completion is the five-cycle:
  // every candidate scores N × D, and the first of them stays.
  const struct {
    int first_col;
    int cols;
    VertexPair placed;
  } cases[] = {{1, 5, {1, 2}}, {3, 3, {1, 3}}, {5, 1, {1, 5}}};
  for (const auto& c : cases) {
    for (std::int32_t trials : {1, 4}) {
      GraphState state = StateWith(CellMatrix(5), 4);
      // Starting at column 1 still places 1,2, because cell 1,1 lies on the diagonal and is no
      // candidate.
      Select(state, 1, c.first_col, 1, c.cols);
      FillHost host;
      ASSERT_EQ(RandomFillWithTrials(state, host, trials, {2}).end, RunEnd::Finished);
      EXPECT_EQ(EdgesAdded(CellMatrix(5), state.Matrix), std::vector<VertexPair>{c.placed})
          << c.first_col << " " << trials;
      // Five vertices with the diagonal value 4 sum to 20, and half of that is shown.
      EXPECT_EQ(host.labels[kEdgesValue], "10");
      EXPECT_EQ(host.labels[kCompletionValue], "100%");
    }
  }
}

// The whole of row 3 is selected, but the missing edge 3,8 is its one vacancy.
TEST(RandomFillTest, TheEdgeThatCompletesTheGraphIsPlaced) {
  GraphState state = StateWith(PetersenWithout({{3, 8}}), 6);
  Select(state, 3, 1, 1, 10);
  FillHost host;
  ASSERT_EQ(RandomFillWithTrials(state, host, 1, {1}).end, RunEnd::Finished);
  EXPECT_EQ(state.Matrix, PetersenGraph());
  EXPECT_EQ(host.redraws, 1);
}

TEST(RandomFillTest, RowsWithoutAVacancyPlaceNothingAndStillRedraw) {
  const struct {
    const char* name;
    CellMatrix matrix;
    int d;
    int row, col, rows, cols;
    std::size_t placed;
  } cases[] = {
      {"complete graph", PetersenGraph(), 6, 1, 1, 3, 10, 0},
      {"only the diagonal", CellMatrix(10), 6, 4, 4, 1, 1, 0},
      {"columns outside the matrix", CellMatrix(10), 6, 2, 11, 2, 3, 0},
      {"no rows", CellMatrix(10), 6, 2, 1, 0, 10, 0},
      // Rows 9 and 10 lie inside and receive their edges; 11 and 12 do not.
      {"rows past the last", CellMatrix(10), 6, 9, 1, 4, 10, 2},
  };
  for (const auto& c : cases) {
    GraphState state = StateWith(c.matrix, c.d);
    Select(state, c.row, c.col, c.rows, c.cols);
    FillHost host;
    ASSERT_EQ(RandomFillWithTrials(state, host, 3, {2}).end, RunEnd::Finished) << c.name;
    EXPECT_EQ(EdgesAdded(c.matrix, state.Matrix).size(), c.placed) << c.name;
    if (c.placed == 0) {
      // Labels are written by scoring, so an empty set shows that no candidate was tried.
      EXPECT_TRUE(host.labels.empty()) << c.name << ": nothing was scored";
    }
    // One redraw per selected row, including rows outside the matrix: the last case places 2 edges
    // but redraws 4 times.
    EXPECT_EQ(host.redraws, std::max(c.rows, 0)) << c.name;
  }
}

TEST(RandomFillTest, EachRowReceivesAtMostOneEdge) {
  const CellMatrix start = RandomExactMatrix(26, 20, 8);
  GraphState state = StateWith(start, 10);
  Select(state, 3, 1, 8, 26);
  FillHost host;
  ASSERT_EQ(RandomFillWithTrials(state, host, 4, {4}).end, RunEnd::Finished);
  EXPECT_EQ(host.redraws, 8);
  // Each row adds one edge at most; an edge of a later row may meet an
  // earlier row's vertex, so count the edges, not the rows they touch.
  const std::vector<VertexPair> added = EdgesAdded(start, state.Matrix);
  EXPECT_LE(added.size(), 8u);
  EXPECT_GE(added.size(), 1u);
  for (int v = 1; v <= 26; ++v) EXPECT_LE(state.Matrix(v, v), 10) << v;
  // Placing edges updates the path counts step by step; rebuilding them on a copy must change
  // nothing.
  CellMatrix rebuilt = state.Matrix;
  ASSERT_EQ(rebuilt.RebuildPathCounts(), EditResult::Done);
  EXPECT_EQ(rebuilt, state.Matrix);

  // Row by row: rerunning one row at a time adds exactly the same edges.
  GraphState stepwise = StateWith(start, 10);
  // Rows 3 to 10, the same eight as above, are now run separately and on one thread. Equal results
  // mean that nothing but the matrix carries over from one row to the next.
  for (int r = 3; r < 11; ++r) {
    Select(stepwise, r, 1, 1, 26);
    const CellMatrix before = stepwise.Matrix;
    FillHost row_host;
    ASSERT_EQ(RandomFillWithTrials(stepwise, row_host, 4, {1}).end, RunEnd::Finished);
    const std::vector<VertexPair> row_added = EdgesAdded(before, stepwise.Matrix);
    ASSERT_LE(row_added.size(), 1u) << r;
    // The row's vertex may be either end, since EdgesAdded lists the smaller one first.
    for (const VertexPair& edge : row_added) EXPECT_TRUE(edge.a == r || edge.b == r) << r;
  }
  EXPECT_EQ(stepwise.Matrix, state.Matrix);
}

// Columns 2 to 10 of row 1 are all candidates. Each scoring overwrites the labels, so those of
// column 10 remain even if another column wins.
TEST(RandomFillTest, ThePanelShowsTheLastCandidatesFigures) {
  GraphState state = StateWith(CellMatrix(10), 6);
  Select(state, 1, 2, 1, 9);
  FillHost host;
  ASSERT_EQ(RandomFillWithTrials(state, host, 5, {3}).end, RunEnd::Finished);

  // Rebuilds what the last candidate was scored on, the empty matrix plus edge 1,10, and scores it
  // alone for comparison.
  CellMatrix last(10);
  (void)last.ToggleEdge(1, 10);
  CompletionPool pool(1);
  testing::ScanHost alone;
  ASSERT_TRUE(ScoreRandomCompletions(last, 6, 5, alone, pool).has_value());
  EXPECT_EQ(host.labels, alone.labels);
  // Not the figures of the matrix left behind (one edge).
  EXPECT_NE(host.labels[kEdgesValue], "1");
}

// One thread gives the reference. The last case has trials that complete the graph, so that ending
// early must not depend on which thread finishes first.
TEST(RandomFillTest, EveryThreadCountGivesTheSameMatrixAndFigures) {
  const struct {
    const char* name;
    CellMatrix matrix;
    int d;
    int row, col, rows, cols;
    std::int32_t trials;
  } cases[] = {
      {"empty 26", CellMatrix(26), 10, 1, 1, 6, 26, 5},
      {"sparse 50", RandomExactMatrix(50, 40, 2), 14, 10, 5, 4, 40, 3},
      {"early ends", PetersenWithoutFour(), 6, 1, 1, 5, 10, 6},
  };
  for (const auto& c : cases) {
    GraphState reference = StateWith(c.matrix, c.d);
    Select(reference, c.row, c.col, c.rows, c.cols);
    FillHost reference_host;
    // Progress left out by time would vary between runs, so the interval is zero and the full
    // lists can be compared.
    const std::chrono::milliseconds every_value(0);
    ASSERT_EQ(RandomFillWithTrials(reference, reference_host, c.trials, {1, every_value}).end,
              RunEnd::Finished);
    // If nothing were placed, equal matrices would prove nothing.
    ASSERT_FALSE(reference.Matrix == c.matrix) << c.name << ": something must be placed";
    for (int threads : {2, 3, 4, 7}) {
      GraphState state = StateWith(c.matrix, c.d);
      Select(state, c.row, c.col, c.rows, c.cols);
      FillHost host;
      ASSERT_EQ(RandomFillWithTrials(state, host, c.trials, {threads, every_value}).end,
                RunEnd::Finished);
      EXPECT_EQ(state.Matrix, reference.Matrix) << c.name << ", " << threads << " threads";
      EXPECT_EQ(host.labels, reference_host.labels) << c.name << ", " << threads << " threads";
      EXPECT_EQ(host.progress_values, reference_host.progress_values) << c.name;
    }
  }
}

TEST(RandomFillTest, AsksForTheIterationsAndRefusesWithoutChangingAnything) {
  const CellMatrix start = RandomExactMatrix(26, 10, 1);
  for (const char* answer : {"", "x", "0", "-1"}) {
    GraphState state = StateWith(start, 10);
    Select(state, 1, 1, 3, 26);
    // A marker value in a second matrix of the state: a refusal has to leave this one untouched
    // too, not only the main matrix.
    state.GaussMatrix.Resize(2, 2);
    state.GaussMatrix(1, 2) = 5;
    FillHost host;
    host.answers = {std::string(answer)};
    const RunResult result = RandomFill(state, host);
    EXPECT_EQ(result.end, RunEnd::Refused) << answer;
    EXPECT_FALSE(result.refusal.empty()) << answer;
    EXPECT_EQ(host.prompts, std::vector<std::string>{"Iterations"});
    EXPECT_EQ(host.titles, std::vector<std::string>{"Enter number of iterations:"});
    EXPECT_EQ(state.Matrix, start) << answer;
    EXPECT_EQ(host.redraws, 0) << answer;
    EXPECT_TRUE(host.labels.empty()) << answer;
    EXPECT_EQ(state.GaussMatrix(1, 2), 5) << answer;
    EXPECT_FALSE(state.Busy());
  }

  // The same start with a valid answer runs through, so the refusals above come from the answers
  // and not from the state.
  GraphState state = StateWith(start, 10);
  Select(state, 1, 1, 2, 26);
  FillHost host;
  host.answers = {std::string("2")};
  EXPECT_EQ(RandomFill(state, host, {2}).end, RunEnd::Finished);
  EXPECT_EQ(host.redraws, 2);
  EXPECT_FALSE(state.Matrix == start);
}

TEST(RandomFillTest, IsRefusedWhileAnotherProcedureRuns) {
  GraphState state = StateWith(CellMatrix(10), 6);
  Select(state, 1, 1, 1, 10);
  // Holds the state busy for the rest of the test, under the name that the refusal must quote.
  LongProcedureGuard other(state, "AutoComplete");
  FillHost host;
  // An answer is ready, so a question asked by mistake would be answered and the run would go on;
  // the empty prompt list rules that out.
  host.answers = {std::string("3")};
  const RunResult result = RandomFill(state, host);
  EXPECT_EQ(result.end, RunEnd::Refused);
  EXPECT_EQ(result.refusal, "Please wait: AutoComplete is still running.");
  EXPECT_TRUE(host.prompts.empty()) << "no question is asked";
  EXPECT_EQ(state.Matrix, CellMatrix(10));
}

// The host starts closing at the second yield, and 1000 trials per candidate keep the run inside
// its first scoring until then. The run must end as stopped, release the state and reset the
// progress to 0.
TEST(RandomFillTest, ClosingDuringTheScoringLeavesTheMatrixAsItWas) {
  const CellMatrix start = RandomExactMatrix(50, 30, 6);
  for (int threads : {1, 4}) {
    GraphState state = StateWith(start, 14);
    Select(state, 1, 1, 5, 50);
    FillHost host;
    host.on_yield = [&host](int yields) { host.closing = yields >= 2; };
    EXPECT_EQ(RandomFillWithTrials(state, host, 1000, {threads}).end, RunEnd::Stopped);
    EXPECT_EQ(state.Matrix, start);
    EXPECT_FALSE(state.Busy());
    EXPECT_EQ(host.progress_values.back(), 0);
  }
}

TEST(RandomFillTest, EditsMadeWhileARowIsScoredAreUndone) {
  // The scoring yields; a double-click meanwhile edits the user's matrix,
  // which the row's end puts back as the candidates saw it.
  GraphState undisturbed = StateWith(CellMatrix(26), 10);
  Select(undisturbed, 1, 1, 2, 26);
  FillHost quiet;
  ASSERT_EQ(RandomFillWithTrials(undisturbed, quiet, 40, {2}).end, RunEnd::Finished);

  GraphState state = StateWith(CellMatrix(26), 10);
  Select(state, 1, 1, 2, 26);
  FillHost host;
  bool edited = false;
  host.on_yield = [&](int) {
    // Edits once, and only before the first redraw, that is while row 1 is being scored. The edge
    // 20,21 lies outside the selected rows 1 and 2, so the fill itself would not touch that cell.
    if (!edited && host.redraws == 0) {
      edited = state.Matrix.ToggleEdge(20, 21) == EditResult::Done;
    }
  };
  ASSERT_EQ(RandomFillWithTrials(state, host, 40, {2}).end, RunEnd::Finished);
  // Makes sure the edit really happened; without it the comparison would pass for no reason.
  ASSERT_TRUE(edited);
  EXPECT_EQ(state.Matrix, undisturbed.Matrix);
}

TEST(RandomFillTest, AWinnerThatCannotBePlacedIsReported) {
  // With the odd degree value 23 vertex 1 never counts as saturated: after
  // 127 edges its diagonal is 254, and one more edge would leave the byte.
  CellMatrix star(132);
  // Vertices 2 to 128 are joined to vertex 1, leaving 129 to 132 free as candidates for row 1.
  for (int v = 2; v <= 128; ++v) ASSERT_EQ(star.ToggleEdge(1, v), EditResult::Done);
  GraphState state = StateWith(star, 23);
  Select(state, 1, 129, 1, 4);
  FillHost host;
  ASSERT_EQ(RandomFillWithTrials(state, host, 1, {2}).end, RunEnd::Finished);
  // The edge would raise the diagonal from 254 to 256, so nothing is placed. The run still
  // finishes and redraws the row, and the failure reaches the user as a notice.
  EXPECT_EQ(state.Matrix, star);
  EXPECT_EQ(host.notices,
            std::vector<std::string>{"Random Fill could not place 1 edge: a cell code would have "
                                     "left 0..255. The first was at row 1, column 129."});
  EXPECT_EQ(host.redraws, 1);
}

// The selection is given as row, column, rows, columns. The printed figures come from the scoring,
// a full five-cycle, while the exported matrix holds just the one placed edge.
TEST(RandomFillCliTest, FillsTheSelectionAndPrintsTheFiguresItLeaves) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("five.txt");
  const testing::CliOutcome outcome =
      testing::RunCli({"--size", "5", "--select", "1,3,1,3", "--random-fill", "2", "--export", path});
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Number of edges: 10\nGraph completion: 100%\n");
  const std::string text = testing::ReadBytes(path);
  // Cuts the text at its second line break, so the size line and the line after it are compared.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2)), "5,4\r\n3,")
      << "the edge 1-3, the leftmost of equal scores";

  // Nothing scored: the figures stay those of the new matrix.
  const testing::CliOutcome nothing =
      testing::RunCli({"--size", "5", "--select", "2,2,1,1", "--random-fill", "2"});
  ASSERT_EQ(nothing.exit_status, 0) << nothing.err;
  EXPECT_EQ(nothing.out, "Number of edges: 0\nGraph completion: 0%\n");
}

// The properties option comes first on the command line, yet nothing may be printed: the count is
// checked before any step runs.
TEST(RandomFillCliTest, RefusesACountThatIsNotAWholePositiveNumberBeforeAnythingRuns) {
  for (const char* count : {"0", "-2", "many"}) {
    const testing::CliOutcome outcome =
        testing::RunCli({"--size", "5", "--props", "--random-fill", count});
    EXPECT_EQ(outcome.exit_status, 1) << count;
    EXPECT_EQ(outcome.out, "") << count;
    EXPECT_NE(outcome.err.find("--random-fill: "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("; the matrix is unchanged\n"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace kelvora
