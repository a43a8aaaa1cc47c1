/*
 * Records commands as steps and plays them back in either direction. Record compares the matrix
 * with the shadow, stores the difference or both images in a step, and brings the shadow up to
 * date; Undo and Redo pass a step to Apply, which rebuilds the cells from the shadow and moves the
 * shadow along. All of this rests on the shadow being equal to the matrix between commands and on
 * the matrix flagging the rows it writes.
 */
#include "core/undo_history.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelvora {

ViewPlace ViewPlace::Of(const GraphState& state) {
  ViewPlace place;
  place.CursorRow = state.CursorRow;
  place.CursorCol = state.CursorCol;
  place.SelRows = state.SelRows;
  place.SelCols = state.SelCols;
  place.SelectionVisible = state.SelectionVisible;
  place.TopRow = state.TopRow;
  place.LeftCol = state.LeftCol;
  return place;
}

void ViewPlace::ApplyTo(GraphState& state) const {
  state.CursorRow = CursorRow;
  state.CursorCol = CursorCol;
  state.SelRows = SelRows;
  state.SelCols = SelCols;
  state.SelectionVisible = SelectionVisible;
  state.TopRow = TopRow;
  state.LeftCol = LeftCol;
}

namespace {

// Differences below this size are kept as they are; compressing them saves
// little and costs a copy.
constexpr std::size_t kCompressFrom = std::size_t{64} << 10;
// Changed cells this close together share one run: a run header costs
// eight bytes.
constexpr std::size_t kJoinGap = 8;

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &value, 4);
}

// Run data of any length lies between the headers, so a word may start at any offset; memcpy reads
// it without needing alignment.
std::uint32_t GetWord(const std::uint8_t* at) {
  std::uint32_t value = 0;
  std::memcpy(&value, at, 4);
  return value;
}

// The first index at or after `from` where the two blocks differ, or `size`.
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from,
                            std::size_t size) {
  // Equal stretches are passed 256 cells at a time; the byte loop then finds the exact cell inside
  // the first unequal chunk, or walks the tail shorter than a chunk.
  constexpr std::size_t kChunk = 256;
  while (from + kChunk <= size && std::memcmp(a + from, b + from, kChunk) == 0) from += kChunk;
  while (from < size && a[from] == b[from]) ++from;
  return from;
}

// The runs of cells where `before` and `after` differ, looked for in the
// rows of `n` cells that `written` flags: for each run, the number of equal
// cells skipped, its length, and the exclusive-or of the codes.
std::vector<std::uint8_t> EncodeDifference(const std::vector<std::uint8_t>& before,
                                           const std::vector<std::uint8_t>& after,
                                           const std::vector<std::uint8_t>& written,
                                           std::size_t n) {
  std::vector<std::uint8_t> out;
  // It carries over from row to row, so the skip count of a run also covers the unflagged rows
  // before it.
  std::size_t position = 0;  // the end of the last run
  for (std::size_t row = 0; row < written.size(); ++row) {
    // An unflagged row is taken as unchanged without a look, so a write that did not flag its row
    // would be missing from the step.
    if (written[row] == 0) continue;
    const std::size_t size = (row + 1) * n;
    std::size_t at = FirstDifference(before.data(), after.data(), row * n, size);
    while (at < size) {
      std::size_t end = at + 1;
      // Extends the run over gaps of up to eight equal cells. With differences at cells 10 and 15,
      // end is 11, next stops at 15, and one run of length 6 covers both. A run ends at the latest
      // with its row.
      for (;;) {
        while (end < size && before[end] != after[end]) ++end;
        std::size_t next = end;
        while (next < size && next - end < kJoinGap && before[next] == after[next]) ++next;
        if (next == size || before[next] == after[next]) break;
        end = next;
      }
      PutWord(out, static_cast<std::uint32_t>(at - position));
      PutWord(out, static_cast<std::uint32_t>(end - at));
      const std::size_t data = out.size();
      out.resize(data + (end - at));
      // Equal cells inside a joined gap give 0, which changes nothing when applied.
      for (std::size_t i = at; i < end; ++i) out[data + i - at] = before[i] ^ after[i];
      position = end;
      at = FirstDifference(before.data(), after.data(), end, size);
    }
  }
  return out;
}

// Applies the runs of EncodeDifference to `cells`; exclusive-or works both ways.
void ApplyDifference(const std::vector<std::uint8_t>& runs, std::vector<std::uint8_t>& cells) {
  // Follows the encoder's position: each skip counts from the end of the run before it. Empty data
  // leaves the cells as they are.
  std::size_t position = 0;
  std::size_t at = 0;
  while (at + 8 <= runs.size()) {
    position += GetWord(&runs[at]);
    const std::size_t length = GetWord(&runs[at + 4]);
    at += 8;
    for (std::size_t i = 0; i < length; ++i) cells[position + i] ^= runs[at + i];
    position += length;
    at += length;
  }
}

// Packs the data in place at zlib's fastest level. On false the data is untouched, either because
// zlib failed or because the result would be no smaller, and the caller keeps it raw.
bool Compress(std::vector<std::uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 1) != Z_OK ||
      size >= data.size()) {
    return false;
  }
  packed.resize(size);
  // The buffer was sized for the worst case, and Bytes() counts capacity, so the slack would be
  // charged to the byte limit.
  packed.shrink_to_fit();
  data = std::move(packed);
  return true;
}

std::vector<std::uint8_t> Expand(const std::vector<std::uint8_t>& data, std::size_t raw_size) {
  std::vector<std::uint8_t> raw(raw_size);
  uLongf size = static_cast<uLongf>(raw_size);
  // A result of the wrong length counts as a failure too. Failure is told by an empty vector,
  // which the caller must tell apart from a raw size of 0.
  if (uncompress(raw.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK ||
      size != raw_size) {
    raw.clear();
  }
  return raw;
}

}  // namespace

UndoHistory::UndoHistory(std::size_t byte_limit) : limit_(byte_limit) {}

void UndoHistory::Reset(GraphState& state) {
  undo_.clear();
  redo_.clear();
  shadow_size_ = state.GraphSize;
  shadow_degree_ = state.DoubleDegree;
  shadow_ = state.Matrix.RowMajorCells();
  // The shadow now equals the matrix, so the next Record needs to look only at rows written from
  // here on.
  state.Matrix.ForgetWrittenRows();
}

bool UndoHistory::Record(GraphState& state, const std::string& name, const ViewPlace& before) {
  // Returns before touching the shadow or the row flags, so the changes made so far are still
  // found when the outer command is recorded.
  if (state.Busy()) return false;
  if (shadow_size_ == 0) {
    // The first matrix is where the history starts, not a step.
    Reset(state);
    return false;
  }
  const std::vector<std::uint8_t>& cells = state.Matrix.RowMajorCells();
  Step step;
  step.Name = name;
  step.Before = {shadow_size_, shadow_degree_, before};
  step.After = {state.GraphSize, state.DoubleDegree, ViewPlace::Of(state)};
  if (state.GraphSize == shadow_size_ && cells.size() == shadow_.size()) {
    step.Data = EncodeDifference(shadow_, cells, state.Matrix.WrittenRows(),
                                 static_cast<std::size_t>(state.GraphSize));
    state.Matrix.ForgetWrittenRows();
    // A change of D alone still makes a step, with empty data; without any change the redo steps
    // survive.
    if (step.Data.empty() && state.DoubleDegree == shadow_degree_) return false;
    // Brings the shadow up to the current cells by touching just the changed runs. It has to come
    // before Compress, which replaces the runs with packed bytes.
    ApplyDifference(step.Data, shadow_);
  } else {
    // Both images in one block, before then after: going from N = 3 to N = 4 stores 9 cells and
    // then 16. Apply splits them at the square of the earlier N.
    step.Data.reserve(shadow_.size() + cells.size());
    step.Data = shadow_;
    step.Data.insert(step.Data.end(), cells.begin(), cells.end());
    shadow_ = cells;
    state.Matrix.ForgetWrittenRows();
  }
  shadow_size_ = state.GraphSize;
  shadow_degree_ = state.DoubleDegree;
  step.RawSize = step.Data.size();
  step.Compressed = step.RawSize >= kCompressFrom && Compress(step.Data);
  step.Data.shrink_to_fit();
  // The undone steps start from a state that the new step has replaced, so they could no longer be
  // applied.
  redo_.clear();
  undo_.push_back(std::move(step));
  Trim();
  return true;
}

// Drops the oldest undo steps until the total fits. Redo steps count towards the total but are not
// dropped here, and the newest undo step goes too if the rest alone leaves no room for it.
void UndoHistory::Trim() {
  while (!undo_.empty() && MemoryUsed() > limit_) undo_.pop_front();
}

std::size_t UndoHistory::MemoryUsed() const {
  std::size_t bytes = shadow_.capacity();
  for (const Step& step : undo_) bytes += step.Bytes();
  for (const Step& step : redo_) bytes += step.Bytes();
  return bytes;
}

std::size_t UndoHistory::NewestStepBytes() const {
  return undo_.empty() ? 0 : undo_.back().Bytes();
}

std::string UndoHistory::UndoName() const { return undo_.empty() ? "" : undo_.back().Name; }
std::string UndoHistory::RedoName() const { return redo_.empty() ? "" : redo_.back().Name; }

Status UndoHistory::Undo(GraphState& state, Host& host) {
  if (state.Busy()) {
    return Status::Error("Please wait: " + state.RunningProcedure + " is still running.");
  }
  if (undo_.empty()) return Status::Error("There is nothing to undo.");
  // The step changes lists only after Apply has succeeded; a refusal leaves both lists as they
  // were, and the same step can be tried again.
  if (Status status = Apply(state, host, undo_.back(), false); !status) return status;
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  return Status::Ok();
}

Status UndoHistory::Redo(GraphState& state, Host& host) {
  if (state.Busy()) {
    return Status::Error("Please wait: " + state.RunningProcedure + " is still running.");
  }
  if (redo_.empty()) return Status::Error("There is nothing to redo.");
  if (Status status = Apply(state, host, redo_.back(), true); !status) return status;
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return Status::Ok();
}

Status UndoHistory::Apply(GraphState& state, Host& host, const Step& step, bool forward) {
  // Undo runs from After to Before, Redo from Before to After.
  const Frame& from = forward ? step.Before : step.After;
  const Frame& to = forward ? step.After : step.Before;
  // The matrix must be the one the step left (or found), or the difference
  // would land on other cells.
  if (state.GraphSize != from.GraphSize || state.Matrix.RowMajorCells() != shadow_) {
    return Status::Error("The matrix was changed outside the history; nothing was undone.");
  }
  std::vector<std::uint8_t> expanded;
  const std::vector<std::uint8_t>* data = &step.Data;
  if (step.Compressed) {
    expanded = Expand(step.Data, step.RawSize);
    if (expanded.empty() && step.RawSize != 0) {
      return Status::Error("The history could not be read back; nothing was undone.");
    }
    data = &expanded;
  }
  std::vector<std::uint8_t> cells;
  // The same runs serve both directions: a code going from 5 to 7 is stored as 2, and 5 ^ 2 = 7
  // while 7 ^ 2 = 5. That is why `forward` plays no part here.
  if (step.Before.GraphSize == step.After.GraphSize) {
    cells = shadow_;
    ApplyDifference(*data, cells);
  } else {
    const std::size_t before_size =
        static_cast<std::size_t>(step.Before.GraphSize) * step.Before.GraphSize;
    // Redo takes the part behind the earlier image, undo the part in front: of 9 + 16 cells, the
    // last 16 or the first 9.
    const auto begin = data->begin() + (forward ? static_cast<std::ptrdiff_t>(before_size) : 0);
    const auto end = forward ? data->end() : data->begin() + static_cast<std::ptrdiff_t>(before_size);
    cells.assign(begin, end);
  }
  CellMatrix matrix = CellMatrix::FromRowMajor(to.GraphSize, cells.data());
  if (to.GraphSize != state.GraphSize) {
    // If the installation is refused, the return comes before the shadow and the view place are
    // touched.
    if (Status status = InstallMatrix(state, host, std::move(matrix), to.DoubleDegree); !status) {
      return status;
    }
  } else {
    state.Matrix = std::move(matrix);
    if (state.DoubleDegree != to.DoubleDegree) {
      state.DoubleDegree = to.DoubleDegree;
      WriteInitialPropertyLabels(state, host);
    }
  }
  // Comes after the matrix is in place, so the recorded selection and view origin are what stands
  // at the end.
  to.Place.ApplyTo(state);
  state.Matrix.ForgetWrittenRows();
  // The shadow must match the restored matrix, or the next Undo or Redo would be refused as an
  // outside change.
  shadow_ = std::move(cells);
  shadow_size_ = to.GraphSize;
  shadow_degree_ = to.DoubleDegree;
  return Status::Ok();
}

}  // namespace kelvora
