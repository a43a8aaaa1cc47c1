#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/properties.h"
#include "core/graph_state.h"
#include "core/host.h"
#include "core/status.h"
#include "toolbox/completion_pool.h"
#include "toolbox/matrix_scans.h"

namespace kelvora {

// The answer of the "Iterations" box as a number of trials: a number,
// blanks around it allowed, a fraction rounded to the nearest whole number
// (halves to even), from 1 to 2147483647. A cancelled box, any other text,
// and counts below 1 are refused with the reason.
Status ParseTrialCount(const std::optional<std::string>& answer, std::int32_t& trials);

// What the scoring shows in the properties panel for a mean diagonal sum:
// "Number of edges:" half the mean, in single precision and shortest form;
// "Graph completion:" mean / D / N in single precision, taken to four
// decimals, times 100, followed by "%".
PropertyFigures CompletionFigures(float mean, int size, int double_degree);

// The score of one snapshot: the mean diagonal sum of `trials` random
// completions of it, trial t seeded with t. A trial that completes the
// Moore graph (sum N × D) ends the trials at once, and the snapshot scores
// N × D, the largest score there is. Shows the progress, writes the two
// figures of CompletionFigures and yields while the completions run on the
// pool's workers. Nothing when a yield answered false.
std::optional<float> ScoreRandomCompletions(const CellMatrix& snapshot, int double_degree,
                                            std::int32_t trials, Host& host,
                                            CompletionPool& pool);

struct RandomFillOptions {
  int threads = 0;  // workers for the completions; 0: one per core
  // How often the progress may change (CompletionPool); zero: every value.
  std::chrono::milliseconds progress_interval = CompletionPool::kProgressInterval;
};

// Random Fill: asks for the number of trials ("Iterations", titled "Enter
// number of iterations:") and runs RandomFillWithTrials. A refused answer
// changes nothing and is returned as the refusal.
RunResult RandomFill(GraphState& state, Host& host, const RandomFillOptions& options = {});

// For every row r of the selection (the rows fixed at the start, the
// columns read again for each row): every column c of the selection, c ≠ r,
// where IsVacancy(r, c) holds is a candidate, scored by
// ScoreRandomCompletions with the edge r-c added; the one edge of the best
// score (the leftmost of equal ones) is placed. Then the host redraws and
// the procedure yields. The properties panel is left with the figures of
// the last candidate scored.
//
// The matrix is restored to the row's starting matrix after the scoring,
// so edits made meanwhile by hand are undone.
RunResult RandomFillWithTrials(GraphState& state, Host& host, std::int32_t trials,
                               const RandomFillOptions& options = {});

}  // namespace kelvora
