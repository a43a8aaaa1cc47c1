/*
 * Replaces the graph's matrix and keeps the state that depends on it in step. InitMatrix passes a
 * zeroed matrix to InstallMatrix, which makes its checks before its first write, then updates the
 * state, the labels and the view extent. LongProcedureGuard shares RunningProcedure with those
 * checks: while a name is set, replacement is refused.
 */
#include "core/graph_state.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/number_text.h"

namespace kelvora {

LongProcedureGuard::LongProcedureGuard(GraphState& state, std::string name) : state_(state) {
  // Leaving acquired_ false keeps the destructor from clearing the name that the other procedure
  // set.
  if (state_.Busy()) return;
  state_.RunningProcedure = std::move(name);
  acquired_ = true;
}

LongProcedureGuard::~LongProcedureGuard() {
  if (acquired_) state_.RunningProcedure.clear();
}

Status LongProcedureGuard::Refusal() const {
  return Status::Error("Please wait: " + state_.RunningProcedure + " is still running.");
}

namespace {

Status CheckReallocation(const GraphState& state, int size) {
  if (state.Busy()) {
    return Status::Error("The matrix cannot be replaced while " + state.RunningProcedure +
                         " is running.");
  }
  if (size < GraphState::kMinSize || size > GraphState::kMaxSize) {
    return Status::Error("The graph size " + std::to_string(size) +
                         " lies outside the range 2 to 3250.");
  }
  return Status::Ok();
}

}  // namespace

void WriteInitialPropertyLabels(const GraphState& state, Host& host) {
  const double n = state.GraphSize;
  // An odd DoubleDegree gives a half: 7 means degree 3.5.
  const double degree = state.DoubleDegree / 2.0;
  host.SetPropertyLabel(2, std::to_string(state.GraphSize));
  host.SetPropertyLabel(4, FormatGeneral(degree));
  host.SetPropertyLabel(6,
                        std::to_string(static_cast<long long>(state.GraphSize) * state.GraphSize));
  host.SetPropertyLabel(8, "0");
  host.SetPropertyLabel(10, FormatGeneral(degree * n));
  host.SetPropertyLabel(12, "0%");
}

Status InstallMatrix(GraphState& state, Host& host, CellMatrix matrix, int double_degree) {
  if (Status status = CheckReallocation(state, matrix.size()); !status) return status;
  if (double_degree < INT16_MIN || double_degree > INT16_MAX) {
    return Status::Error("The degree value " + std::to_string(double_degree) +
                         " does not fit in 16 bits.");
  }
  state.GraphSize = static_cast<std::int16_t>(matrix.size());
  state.DoubleDegree = static_cast<std::int16_t>(double_degree);
  state.GridLines.assign(static_cast<std::size_t>(matrix.size()) + 1, 0);
  // The move follows the last use of matrix.size(), and the labels below read the new fields from
  // state.
  state.Matrix = std::move(matrix);
  state.SelectionVisible = false;
  WriteInitialPropertyLabels(state, host);
  host.UpdateViewExtent();
  return Status::Ok();
}

void ReportStatus(const GraphState& state, Host& host, const Status& status) {
  if (status) return;
  if (state.Busy()) {
    host.ShowRefusal(status.message());
  } else {
    host.ShowMessage(status.message(), "", MessageIcon::None, MessageButtons::Ok);
  }
}

Status InitMatrix(GraphState& state, Host& host, int size, int double_degree) {
  // InstallMatrix checks again, but checking here keeps a refused size from reaching the
  // CellMatrix allocation.
  if (Status status = CheckReallocation(state, size); !status) return status;
  return InstallMatrix(state, host, CellMatrix(size), double_degree);
}

std::optional<SizeChoice> ChooseSize(double value) {
  // Written as a negation so that NaN, which fails both comparisons, is refused too.
  if (!(value >= GraphState::kMinSize && value <= GraphState::kMaxSize)) return std::nullopt;
  SizeChoice choice;
  choice.GraphSize = static_cast<int>(RoundHalfEven(value));
  // Uses the rounded N, not `value`: 9.6 gives N = 10 and D = 2*sqrt(9) = 6. The largest N, 3250,
  // gives 114.
  choice.DoubleDegree = static_cast<int>(RoundHalfEven(2.0 * std::sqrt(choice.GraphSize - 1.0)));
  return choice;
}

}  // namespace kelvora
