#include "analysis/arrange.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <utility>

#include "core/number_text.h"

namespace kelvora {

namespace {

// The matrix as the relabellings have left it so far, without moving any
// cell: position r holds the vertex vertex_at[r - 1] of the original.
class Renumbering {
 public:
  explicit Renumbering(const CellMatrix& matrix)
      : matrix_(matrix), vertex_at_(static_cast<std::size_t>(matrix.size())) {
    std::iota(vertex_at_.begin(), vertex_at_.end(), 1);
  }

  int size() const { return matrix_.size(); }
  bool IsEdge(int r, int c) const { return matrix_(At(r), At(c)) == 1; }
  void Relabel(int r, int s) { std::swap(Slot(r), Slot(s)); }

  // When target position r does not hold a neighbour of `reference`,
  // relabels r with every neighbour met among the candidates
  // r + 1..candidate_last(r), cut at N.
  template <typename CandidateLast>
  void FillPosition(int reference, int r, CandidateLast candidate_last) {
    if (IsEdge(reference, r)) return;
    const int last = std::min(size(), candidate_last(r));
    for (int s = r + 1; s <= last; ++s) {
      if (IsEdge(reference, s)) Relabel(r, s);
    }
  }

  std::vector<int> Order() const { return vertex_at_; }

 private:
  int At(int position) const {
    assert(matrix_.Contains(position));
    return vertex_at_[static_cast<std::size_t>(position - 1)];
  }
  int& Slot(int position) {
    assert(matrix_.Contains(position));
    return vertex_at_[static_cast<std::size_t>(position - 1)];
  }

  const CellMatrix& matrix_;
  std::vector<int> vertex_at_;
};

int Nearest(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace

std::vector<int> ArrangeOrder(const CellMatrix& matrix, int double_degree) {
  Renumbering numbering(matrix);
  const int n = matrix.size();
  const double q = double_degree / 2.0;
  auto to_end = [n](int) { return n; };

  // 1. The root's neighbours.
  if (n >= 1) {
    const int last = std::min(n, Nearest(q + 1));
    for (int r = 2; r <= last; ++r) numbering.FillPosition(1, r, to_end);
  }

  // 2. The block of each root neighbour d.
  const int last_d = std::min(n, Nearest(q));
  for (int d = 2; d <= last_d; ++d) {
    const int first = std::max(1, Nearest((q - 1) * (d - 1) + 3));
    const int last = std::min(n, Nearest((q - 1) * d + 2));
    for (int r = first; r <= last; ++r) numbering.FillPosition(d, r, to_end);
  }

  // 3. Each first-block vertex i to its own offset in every later block.
  const int step = Nearest(q - 1);
  const int last_i = std::min(n, double_degree);
  if (step >= 1) {
    for (int i = std::max(1, Nearest(q + 2)); i <= last_i; ++i) {
      auto rest_of_block = [double_degree, i](int r) { return double_degree + r - i; };
      for (int r = std::max(1, Nearest(q - 1 + i)); r <= n; r += step) {
        numbering.FillPosition(i, r, rest_of_block);
      }
    }
  }
  return numbering.Order();
}

Status ArrangeMatrix(GraphState& state) {
  LongProcedureGuard guard(state, "Arrange matrix");
  if (!guard.acquired()) return guard.Refusal();
  const std::vector<int> order = ArrangeOrder(state.Matrix, state.DoubleDegree);

  // Carry the renumbering out with at most N - 1 relabellings: position r
  // receives its vertex from wherever it is now.
  const int n = state.Matrix.size();
  std::vector<int> vertex_at(static_cast<std::size_t>(n));
  std::vector<int> position_of(static_cast<std::size_t>(n) + 1);
  std::iota(vertex_at.begin(), vertex_at.end(), 1);
  std::iota(position_of.begin(), position_of.end(), 0);
  for (int r = 1; r <= n; ++r) {
    const int wanted = order[static_cast<std::size_t>(r - 1)];
    const int s = position_of[static_cast<std::size_t>(wanted)];
    if (s == r) continue;
    // Both numbers lie in 1..N, so neither exchange can be refused.
    (void)state.Matrix.SwapRows(r, s);
    (void)state.Matrix.SwapColumns(r, s);
    const int displaced = vertex_at[static_cast<std::size_t>(r - 1)];
    vertex_at[static_cast<std::size_t>(s - 1)] = displaced;
    vertex_at[static_cast<std::size_t>(r - 1)] = wanted;
    position_of[static_cast<std::size_t>(displaced)] = s;
    position_of[static_cast<std::size_t>(wanted)] = r;
  }
  return Status::Ok();
}

}  // namespace kelvora
