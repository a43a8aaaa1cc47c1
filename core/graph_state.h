#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_matrix.h"
#include "core/host.h"
#include "core/sequence_queue.h"
#include "core/permutation_table.h"
#include "core/status.h"

namespace kelvora {

// A two-dimensional block of reals, 1-based, stored column by column.
struct RealMatrix {
  int Rows = 0;
  int Cols = 0;
  std::vector<double> Values;

  void Resize(int rows, int cols) {
    Rows = rows;
    Cols = cols;
    Values.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
  }
  double& operator()(int row, int col) {
    return Values[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(Rows) +
                  static_cast<std::size_t>(row - 1)];
  }
  double operator()(int row, int col) const {
    return Values[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(Rows) +
                  static_cast<std::size_t>(row - 1)];
  }
};

// The state of the graph and its view, shared by every window and
// procedure. The application owns one; tests make their own.
struct GraphState {
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 3250;

  // The graph.
  std::int16_t GraphSize = 0;     // N
  std::int16_t DoubleDegree = 0;  // D, twice the target degree
  CellMatrix Matrix;
  std::vector<std::uint8_t> GridLines;  // separator width codes, indices 0..N

  // The view.
  std::uint8_t CellSize = 12;
  int TopRow = 0;
  int LeftCol = 0;
  int VisibleRows = 0;
  int VisibleCols = 0;
  bool SuppressScrollRedraw = false;
  // The Toolbox display switch that marks dead open cells.
  bool StrongCheckDisplay = false;

  // Cursor and selection.
  std::int16_t CursorRow = 1;
  std::int16_t CursorCol = 1;
  std::int16_t SelRows = 1;
  std::int16_t SelCols = 1;
  bool SelectionVisible = false;
  std::int16_t MouseRow = 0;
  std::int16_t MouseCol = 0;

  // Status bar.
  std::int32_t NodeCount = 0;

  // Scratch of the analysis and fill procedures.
  RealMatrix GaussMatrix;

  // The Sequence Generator: the chosen pattern (0..3 the Smart Patterns,
  // 10..12 the sweeps), the queue of its list and the stamp (its cell count
  // is StampCount: the size of Stamp).
  std::int16_t SequencePattern = 0;
  SequenceQueue Queue;
  std::vector<StampCell> Stamp;

  // The permutation map: the length L and number of the loaded
  // permutations, and the permutations themselves (all 0 and empty until a
  // file is loaded).
  std::uint8_t PermLength = 0;
  std::int16_t PermCount = 0;
  PermutationTable PermTable;

  // The long procedure now running (its name), empty when idle. While one
  // runs, nothing may reallocate the matrix or start a second one.
  std::string RunningProcedure;
  bool Busy() const { return !RunningProcedure.empty(); }
};

// Marks `state` busy for the lifetime of the guard. Check `acquired()`:
// when another procedure is already running, the guard holds nothing.
class LongProcedureGuard {
 public:
  LongProcedureGuard(GraphState& state, std::string name);
  ~LongProcedureGuard();
  LongProcedureGuard(const LongProcedureGuard&) = delete;
  LongProcedureGuard& operator=(const LongProcedureGuard&) = delete;

  bool acquired() const { return acquired_; }
  // The refusal to show when the guard was not acquired.
  Status Refusal() const;

 private:
  GraphState& state_;
  bool acquired_ = false;
};

// Shows a failed command's reason: as a refusal that waits for nothing while
// a long procedure runs (the command was refused so as not to disturb it),
// otherwise as a message box. Nothing for a success.
void ReportStatus(const GraphState& state, Host& host, const Status& status);

// Reallocates the matrix and separators for `size` and `double_degree`
// (all cells 0), hides the selection, writes the property labels and has the
// host recompute the view extent. Refused while a long procedure runs or
// when `size` lies outside 2..3250; the state is then untouched.
Status InitMatrix(GraphState& state, Host& host, int size, int double_degree);

// Installs an already filled matrix with the same effects as InitMatrix.
Status InstallMatrix(GraphState& state, Host& host, CellMatrix matrix, int double_degree);

// The size rule of the size box: N is `value` rounded half to even, D is
// 2*sqrt(N - 1) rounded half to even. Nothing when `value` is outside 2..3250.
struct SizeChoice {
  int GraphSize = 0;
  int DoubleDegree = 0;
};
std::optional<SizeChoice> ChooseSize(double value);

// The labels of the properties panel right after a reallocation.
void WriteInitialPropertyLabels(const GraphState& state, Host& host);

}  // namespace kelvora
