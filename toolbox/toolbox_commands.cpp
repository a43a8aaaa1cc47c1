/*
 * Carries out two toolbox commands on the shared graph state, handing each refusal back as a
 * Status for the caller to show. Clearing only has to check that no procedure is running. Swapping
 * turns two typed answers into vertex numbers first and touches the matrix only when both have
 * passed.
 */
#include "toolbox/toolbox_commands.h"

#include <cctype>
#include <charconv>

namespace kelvora {

Status ClearMatrix(GraphState& state) {
  if (state.Busy()) {
    return Status::Error("The matrix cannot be cleared while " + state.RunningProcedure +
                         " is running.");
  }
  state.Matrix.Clear();
  return Status::Ok();
}

namespace {

std::string_view Trimmed(std::string_view text) {
  // std::isspace is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

Status ParseVertexAnswer(const std::optional<std::string>& answer, int size, int& vertex) {
  if (!answer) return Status::Error("Swap R/C was cancelled; the matrix is unchanged.");
  std::string_view text = Trimmed(*answer);
  // from_chars accepts a leading minus but no plus, so one plus is dropped: "+7" gives 7, "+-7"
  // gives -7 and fails the range check.
  const std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // An overflowing number still consumes all its digits, so it passes here and is refused below as
  // a missing vertex.
  if (digits.empty() || end != digits.data() + digits.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    return Status::Error("\"" + *answer + "\" is not a whole number; the matrix is unchanged.");
  }
  if (error == std::errc::result_out_of_range || value < 1 || value > size) {
    return Status::Error("There is no vertex " + std::string(text) + ": the vertices are 1 to " +
                         std::to_string(size) + ". The matrix is unchanged.");
  }
  vertex = static_cast<int>(value);
  return Status::Ok();
}

Status SwapRowsAndColumns(GraphState& state, Host& host) {
  // Both answers are checked against this size, so it must still hold when the swap starts.
  const int size = state.Matrix.size();
  int a = 0;
  int b = 0;
  if (Status status = ParseVertexAnswer(host.InputBox("Enter row 1:", ""), size, a); !status) {
    return status;
  }
  if (Status status = ParseVertexAnswer(host.InputBox("Enter row 2:", ""), size, b); !status) {
    return status;
  }
  // The input boxes let other events run: the matrix may have been replaced.
  if (state.Matrix.size() != size) {
    return Status::Error("The matrix changed size meanwhile; nothing was swapped.");
  }
  if (state.Matrix.SwapRows(a, b) != EditResult::Done) {
    return Status::Error(Describe(EditResult::VertexOutOfRange));
  }
  (void)state.Matrix.SwapColumns(a, b);  // the same pair, already checked
  return Status::Ok();
}

}  // namespace kelvora
