#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/graph_state.h"
#include "core/host.h"
#include "core/status.h"

namespace kelvora {

// Where the user was: the selection and the view origin.
struct ViewPlace {
  std::int16_t CursorRow = 1;
  std::int16_t CursorCol = 1;
  std::int16_t SelRows = 1;
  std::int16_t SelCols = 1;
  bool SelectionVisible = false;
  int TopRow = 0;
  int LeftCol = 0;

  static ViewPlace Of(const GraphState& state);
  void ApplyTo(GraphState& state) const;
  bool operator==(const ViewPlace&) const = default;
};

// The undo and redo history of the matrix.
//
// The history keeps a copy of the cells as of its last step (the shadow).
// After a command returns, Record compares the rows the matrix has written
// since then with the shadow and,
// when N, D or any cell changed, stores only what differs: the changed
// runs of cells as a difference from the shadow, compressed when large, or
// both whole images when N changed. The steps and the shadow together stay
// within a byte limit; the oldest steps are dropped first.
//
// Commands reach the history only through Record, after they have
// returned, so a procedure that yields is one step. Undo and Redo are
// refused while a long procedure runs.
class UndoHistory {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

  explicit UndoHistory(std::size_t byte_limit = kDefaultLimit);

  // Forgets every step and takes the state as it is as the starting point.
  void Reset(GraphState& state);

  // Records the command `name` that has just returned, when it changed N, D
  // or a cell; `before` is where the user was when it started. Returns
  // whether a step was recorded. A command that runs while another one
  // yields is folded into the step of the one that yields: call Record only
  // when the state is not busy.
  bool Record(GraphState& state, const std::string& name, const ViewPlace& before);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The name of the step Undo or Redo would take back; empty when none.
  std::string UndoName() const;
  std::string RedoName() const;

  // Restores the state before the newest step (after it, for Redo): N, D,
  // every cell, the selection and the view origin. Refused while a long
  // procedure runs or when there is nothing to take back.
  Status Undo(GraphState& state, Host& host);
  Status Redo(GraphState& state, Host& host);

  // The bytes the history holds: its steps and the shadow.
  std::size_t MemoryUsed() const;
  std::size_t StepCount() const { return undo_.size() + redo_.size(); }
  // The bytes the newest undo step holds (0 when none).
  std::size_t NewestStepBytes() const;

 private:
  struct Frame {
    std::int16_t GraphSize = 0;
    std::int16_t DoubleDegree = 0;
    ViewPlace Place;
  };
  struct Step {
    std::string Name;
    Frame Before;
    Frame After;
    // Same N: the runs of changed cells, each the exclusive-or of the two
    // cell codes. Different N: the whole cells before, then after.
    std::vector<std::uint8_t> Data;
    std::size_t RawSize = 0;  // the size of Data before compression
    bool Compressed = false;
    std::size_t Bytes() const { return Data.capacity() + Name.capacity() + sizeof(Step); }
  };

  Status Apply(GraphState& state, Host& host, const Step& step, bool forward);
  void Trim();

  std::size_t limit_;
  std::int16_t shadow_size_ = 0;
  std::int16_t shadow_degree_ = 0;
  std::vector<std::uint8_t> shadow_;
  std::deque<Step> undo_;  // oldest first
  std::vector<Step> redo_;  // newest undone last
};

}  // namespace kelvora
