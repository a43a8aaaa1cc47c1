/*
 * Reads a trial count typed as text, then walks the selected rows, scoring each candidate edge by
 * the mean diagonal sum of random completions and placing the best one. Both entry points take the
 * long-procedure guard and then share FillRows, one with a parsed answer and the other with a
 * number from its caller. Scoring runs in a CompletionPool on a snapshot, and its callback updates
 * two property labels as means arrive. Refused edits are collected along the way and reported only
 * after a finished run.
 */
#include "toolbox/random_fill.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "core/refused_edits.h"

namespace kelvora {

namespace {

// The result is a view into the argument, so the argument's text must outlive it.
std::string_view Trimmed(std::string_view text) {
  // The cast matters because isspace is undefined for negative char values.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

constexpr const char* kUnchanged = " The matrix is unchanged.";

}  // namespace

Status ParseTrialCount(const std::optional<std::string>& answer, std::int32_t& trials) {
  if (!answer) return Status::Error(std::string("Random Fill was cancelled.") + kUnchanged);
  const std::string_view text = Trimmed(*answer);
  // from_chars rejects a leading plus sign, so one is dropped here. "+5" reads as 5, and a lone
  // "+" leaves an empty number that is refused below.
  const std::string_view number = !text.empty() && text.front() == '+' ? text.substr(1) : text;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Parsing must consume the whole text, so "12x" is refused while "1e3" gives 1000. An
  // out-of-range result passes this test because it is still a number, and gets its value below.
  if (number.empty() || end != number.data() + number.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range) || std::isnan(value)) {
    return Status::Error("\"" + *answer + "\" is not a number of iterations." + kUnchanged);
  }
  if (error == std::errc::result_out_of_range) {
    // Beyond the range of a double: a huge magnitude, or one too close to 0.
    const bool tiny = number.find("e-") != std::string_view::npos ||
                      number.find("E-") != std::string_view::npos;
    value = tiny ? 0.0 : (number.front() == '-' ? -HUGE_VAL : HUGE_VAL);
  }
  constexpr double kMost = std::numeric_limits<std::int32_t>::max();
  // Clamping first keeps the argument of the rounding finite and small, while -1 and 2147483648
  // still fall outside the limits tested next. With halves to even, 2.5 gives 2 trials and 0.5
  // gives 0, which is refused.
  const double rounded =
      static_cast<double>(RoundHalfEven(std::clamp(value, -1.0, kMost + 1.0)));
  if (rounded < 1) {
    return Status::Error("The number of iterations must be at least 1." + std::string(kUnchanged));
  }
  if (rounded > kMost) {
    return Status::Error("The number of iterations must be at most 2147483647." +
                         std::string(kUnchanged));
  }
  trials = static_cast<std::int32_t>(rounded);
  return Status::Ok();
}

PropertyFigures CompletionFigures(float mean, int size, int double_degree) {
  PropertyFigures figures;
  figures.Edges = FormatShortestSingle(mean / 2.0f);
  // Keeps zero divisors away from the division below.
  if (double_degree <= 0 || size <= 0) {
    // As the panel shows it for a matrix without a target degree.
    figures.Completion = "-";
    return figures;
  }
  // The fraction in single precision, then to four places as the panel
  // takes it ("0.####"), as a percentage.
  const float x = mean / static_cast<float>(double_degree) / static_cast<float>(size);
  figures.Completion = CompletionText(static_cast<double>(x));
  return figures;
}

namespace {

void WriteFigures(Host& host, float mean, int size, int double_degree) {
  const PropertyFigures figures = CompletionFigures(mean, size, double_degree);
  host.SetPropertyLabel(kEdgesValue, figures.Edges);
  host.SetPropertyLabel(kCompletionValue, figures.Completion);
}

}  // namespace

std::optional<float> ScoreRandomCompletions(const CellMatrix& snapshot, int double_degree,
                                            std::int32_t trials, Host& host,
                                            CompletionPool& pool) {
  // Scoring works per candidate, so a list of one default pair yields the single mean returned at
  // the end.
  const std::vector<VertexPair> none = {VertexPair{}};
  const std::optional<std::vector<float>> means =
      pool.Score(snapshot, double_degree, none, trials, host, [&](std::size_t, float mean) {
        WriteFigures(host, mean, snapshot.size(), double_degree);
      });
  if (!means || means->empty()) return std::nullopt;
  return means->front();
}

namespace {

constexpr const char* kName = "Random Fill";

RunResult Refused(std::string message) { return {RunEnd::Refused, std::move(message)}; }

RunResult FillRows(GraphState& state, Host& host, std::int32_t trials,
                   const RandomFillOptions& options, RefusedEdits& refused) {
  const int n = state.Matrix.size();
  const int d = state.DoubleDegree;
  // One pool serves all rows of the run.
  CompletionPool pool(options.threads, options.progress_interval);
  const int first_row = state.CursorRow;
  const int rows = state.SelRows;
  std::vector<VertexPair> candidates;
  for (int r = first_row; r < first_row + rows; ++r) {
    const int first_col = state.CursorCol;
    const int last_col = first_col + state.SelCols - 1;
    candidates.clear();
    if (state.Matrix.Contains(r)) {
      for (int c = std::max(first_col, 1); c <= std::min(last_col, n); ++c) {
        if (c != r && state.Matrix.IsVacancy(r, c, d)) candidates.push_back({r, c});
      }
    }
    // A row without candidates skips the scoring but still redraws and yields.
    if (!candidates.empty()) {
      // The snapshot: every trial starts from it with its candidate's edge.
      const CellMatrix snapshot = state.Matrix;
      const std::optional<std::vector<float>> means =
          pool.Score(snapshot, d, candidates, trials, host,
                     [&](std::size_t, float mean) { WriteFigures(host, mean, n, d); });
      // The matrix as it was before the candidates, whatever was done to
      // it while the scoring yielded.
      state.Matrix = snapshot;
      // Tested only after the restore, so a stopped run also leaves the row's starting matrix.
      if (!means) return {RunEnd::Stopped, {}};
      std::int64_t best = 0;
      int best_col = 0;
      for (std::size_t i = 0; i < means->size(); ++i) {
        // Means are compared as whole numbers: 40.4, 41.5 and 42.3 become 40, 42 and 42, so the
        // second candidate wins although the third has the larger mean.
        const long long score = RoundHalfEven((*means)[i]);
        if (best < score) {  // strictly: on equal scores the earlier column stays
          best = score;
          best_col = candidates[i].b;
        }
      }
      // best_col is 0 only while best is 0, so this test also keeps column 0 out of ToggleEdge.
      if (best != 0) refused.Record(state.Matrix.ToggleEdge(r, best_col), r, best_col);
    }
    host.RedrawMatrix();
    if (!host.Yield() || state.Matrix.size() != n) return {RunEnd::Stopped, {}};
  }
  return {};
}

}  // namespace

RunResult RandomFill(GraphState& state, Host& host, const RandomFillOptions& options) {
  RefusedEdits refused;
  RunResult result;
  {
    // Taken before the question is asked, so the guard is held while the box is open; the inner
    // scope releases it before the report.
    LongProcedureGuard guard(state, kName);
    if (!guard.acquired()) return Refused(guard.Refusal().message());
    std::int32_t trials = 0;
    if (Status status =
            ParseTrialCount(host.InputBox("Iterations", "Enter number of iterations:"), trials);
        !status) {
      return Refused(status.message());
    }
    result = FillRows(state, host, trials, options, refused);
  }
  if (result.end == RunEnd::Finished) refused.Report(host, kName);
  return result;
}

RunResult RandomFillWithTrials(GraphState& state, Host& host, std::int32_t trials,
                               const RandomFillOptions& options) {
  RefusedEdits refused;
  RunResult result;
  {
    LongProcedureGuard guard(state, kName);
    if (!guard.acquired()) return Refused(guard.Refusal().message());
    // A count passed in directly has not gone through ParseTrialCount, so its lower limit is
    // checked here.
    if (trials < 1) {
      return Refused("The number of iterations must be at least 1." + std::string(kUnchanged));
    }
    result = FillRows(state, host, trials, options, refused);
  }
  if (result.end == RunEnd::Finished) refused.Report(host, kName);
  return result;
}

}  // namespace kelvora
