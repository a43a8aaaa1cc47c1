#include "sequence/sequence_patterns.h"

#include <algorithm>
#include <limits>

#include "core/number_text.h"
#include "core/refused_edits.h"
#include "view/view_geometry.h"

namespace kelvora {

namespace {

// Where generated cells go. Add answers false to stop the generate.
class CellSink {
 public:
  virtual ~CellSink() = default;
  virtual bool Add(int row, int col) = 0;
  // About to add `count` cells (a hint: a long list is allocated once).
  virtual void Expect(long long /*count*/) {}
  // After each block of fifty vertices of stage 3.
  virtual bool BlockDone() { return true; }
};

// A real bound or step as an integer: halves to even, within int range.
int Whole(double value) {
  const long long rounded = RoundHalfEven(value);
  return static_cast<int>(std::clamp<long long>(rounded, std::numeric_limits<int>::min() / 4,
                                                std::numeric_limits<int>::max() / 4));
}

// The canonical skeleton: the root's edges, each neighbour's block, and the
// pairing of the first block with the same positions of blocks 3 and on.
bool AppendStage0(int n, int d, CellSink& sink) {
  const double k = d / 2.0;
  for (int c = 2, last = Whole(k + 1); c <= last; ++c) {
    if (!sink.Add(1, c)) return false;
  }
  for (int r = 2, last = Whole(k + 1); r <= last; ++r) {
    for (int c = Whole((k - 1) * (r - 1) + 3), end = Whole((k - 1) * r + 2); c <= end; ++c) {
      if (!sink.Add(r, c)) return false;
    }
  }
  // The rows run only where k >= 2, so the step k - 1 is at least 1.
  const int step = std::max(1, Whole(k - 1));
  for (int r = Whole(k + 2); r <= d; ++r) {
    for (long long w = Whole(2 * k + 1); w <= n; w += step) {
      if (!sink.Add(r, Whole(static_cast<double>(r + w - 2) - d / 2.0))) return false;
    }
  }
  return true;
}

// Pentagons: every run of five vertices as a 5-cycle.
bool AppendStage1(int n, CellSink& sink) {
  for (int g = 1; g <= n; ++g) {
    if (!(g % 5 != 0 ? sink.Add(g, g + 1) : sink.Add(g - 4, g))) return false;
  }
  return true;
}

// Pentagon matchings: vertex i of one pentagon to vertex 2i mod 5 of the next.
bool AppendStage2(int n, CellSink& sink) {
  for (int s = 1; s <= n - 5; s += 10) {
    for (int r = 1; r <= 5; ++r) {
      if (!sink.Add(s + r - 1, s + 5 + (2 * r) % 5)) return false;
    }
  }
  return true;
}

// Blocks of fifty: every cell between two groups of five whose indices
// differ by an odd number.
bool AppendStage3(int n, CellSink& sink) {
  for (int b = 1; b <= n; b += 50) {
    for (int p = 1; p <= 9; ++p) {
      for (int q = p - 1; q >= 0; q -= 2) {
        for (int i = 1; i <= 5; ++i) {
          for (int j = 1; j <= 5; ++j) {
            if (!sink.Add(b + 5 * q + i - 1, b + 5 * p + j - 1)) return false;
          }
        }
      }
    }
    if (!sink.BlockDone()) return false;
  }
  return true;
}

bool AppendStage(const GraphState& state, int stage, CellSink& sink) {
  switch (stage) {
    case 0:
      return AppendStage0(state.GraphSize, state.DoubleDegree, sink);
    case 1:
      return AppendStage1(state.GraphSize, sink);
    case 2:
      return AppendStage2(state.GraphSize, sink);
    case 3:
      return AppendStage3(state.GraphSize, sink);
    default:
      return true;
  }
}

// The sweeps over the selection, its bounds taken once.
struct Selection {
  int r0, c0, r1, c1, rows, cols;
  explicit Selection(const GraphState& state)
      : r0(state.CursorRow),
        c0(state.CursorCol),
        r1(state.CursorRow + state.SelRows - 1),
        c1(state.CursorCol + state.SelCols - 1),
        rows(state.SelRows),
        cols(state.SelCols) {}
};

bool AppendRowSweep(const GraphState& state, CellSink& sink) {
  const Selection sel(state);
  const int n = state.GraphSize;
  long long count = 0;
  for (int row = sel.r0; row <= sel.r1 && row < n; ++row) count += n - row;
  sink.Expect(count);
  for (int row = sel.r0; row <= sel.r1; ++row) {
    for (int col = row + 1; col <= n; ++col) {
      if (!sink.Add(row, col)) return false;
    }
  }
  return true;
}

bool AppendColumnSweep(const GraphState& state, CellSink& sink) {
  const Selection sel(state);
  for (int col = sel.c0; col <= sel.c1; ++col) {
    // Only the cells above the main diagonal are listed.
    for (int row = sel.r0, last = std::min(sel.r1, col - 1); row <= last; ++row) {
      if (!sink.Add(row, col)) return false;
    }
  }
  return true;
}

bool AppendDiagonalSweep(const GraphState& state, CellSink& sink) {
  const Selection sel(state);
  for (int d = 1; d <= sel.rows - 1; ++d) {
    for (int j = d; j <= sel.cols - 1; ++j) {
      if (!sink.Add(sel.r0 + j - d, sel.c0 + j)) return false;
      if (!sink.Add(sel.r0 + j, sel.c0 + j - d)) return false;
    }
  }
  return true;
}

// The stages and sweeps of `pattern`, in list order.
bool AppendPattern(const GraphState& state, int pattern, CellSink& sink) {
  switch (pattern) {
    case kSmartPattern0:
      return AppendStage(state, 0, sink);
    case kSmartPattern1:
      return AppendStage(state, 1, sink);
    case kSmartPattern2:
      return AppendStage(state, 1, sink) && AppendStage(state, 2, sink);
    case kSmartPattern3:
      return AppendStage(state, 1, sink) && AppendStage(state, 3, sink);
    case kRowSweep:
      return AppendRowSweep(state, sink);
    case kColumnSweep:
      return AppendColumnSweep(state, sink);
    case kDiagonalSweep:
      return AppendDiagonalSweep(state, sink);
    default:
      return true;
  }
}

std::string TooLong() {
  return "The sequence would hold more than " + std::to_string(kMaxSequenceItems) +
         " cells, more than any selection of the largest matrix gives; the list stays "
         "empty.";
}

// Sends the queue until it is empty; the caller holds the state busy.
SequenceEnd SendQueued(GraphState& state, Host& host, RefusedEdits& refused) {
  SequenceQueue& queue = state.Queue;
  CellMatrix& matrix = state.Matrix;
  while (!queue.empty()) {
    const SequenceItem item = queue.Front();
    if (item.IsCell() && matrix.IsVacancy(item.Row, item.Col, state.DoubleDegree) &&
        refused.Record(matrix.ToggleEdge(item.Row, item.Col), item.Row, item.Col)) {
      const int view_row = item.Row - state.TopRow;
      const int view_col = item.Col - state.LeftCol;
      if (view_row >= 1 && view_row <= state.VisibleRows && view_col >= 1 &&
          view_col <= state.VisibleCols) {
        host.DrawMarker(view_row, view_col, MarkerShape::Circle, kEdgeColour);
      }
    }
    queue.RemoveFirst();
    if (!host.Yield()) return SequenceEnd::Stopped;
  }
  host.RedrawMatrix();
  return SequenceEnd::Done;
}

// Appends to the queue; with `send_blocks`, sends after each block.
class QueueSink : public CellSink {
 public:
  QueueSink(GraphState& state, Host& host, RefusedEdits* sends)
      : state_(state), host_(host), sends_(sends) {}
  bool Add(int row, int col) override {
    if (state_.Queue.size() >= kMaxSequenceItems) {
      too_long_ = true;
      return false;
    }
    state_.Queue.AppendCell(row, col);
    return true;
  }
  void Expect(long long count) override {
    if (count > 0) {
      state_.Queue.Reserve(static_cast<std::size_t>(
          std::min<long long>(count, static_cast<long long>(kMaxSequenceItems))));
    }
  }
  bool BlockDone() override {
    if (sends_ == nullptr) return true;
    end_ = SendQueued(state_, host_, *sends_);
    return end_ == SequenceEnd::Done;
  }
  bool too_long() const { return too_long_; }
  SequenceEnd end() const { return end_; }

 private:
  GraphState& state_;
  Host& host_;
  RefusedEdits* sends_;
  bool too_long_ = false;
  SequenceEnd end_ = SequenceEnd::Done;
};

bool SendRunning(const GraphState& state) { return state.RunningProcedure == kSendProcedure; }

// Appends with `append`, holding the state busy when blocks are sent.
template <typename Append>
SequenceRun AppendAndMaybeSend(GraphState& state, Host& host, bool sends, bool clear_first,
                               Append append) {
  if (!sends) {
    if (clear_first) state.Queue.Clear();
    QueueSink sink(state, host, nullptr);
    if (!append(sink)) {
      state.Queue.Clear();
      return {SequenceEnd::Refused, TooLong()};
    }
    return {};
  }
  if (SendRunning(state)) {
    // The running send takes the blocks in the order their sends would.
    if (clear_first) state.Queue.Clear();
    QueueSink sink(state, host, nullptr);
    if (!append(sink)) {
      state.Queue.Clear();
      return {SequenceEnd::Refused, TooLong()};
    }
    return {SequenceEnd::LeftToRunningSend, {}};
  }
  RefusedEdits refused;
  SequenceRun run;
  {
    LongProcedureGuard guard(state, kSendProcedure);
    if (!guard.acquired()) return {SequenceEnd::Refused, guard.Refusal().message()};
    if (clear_first) state.Queue.Clear();
    QueueSink sink(state, host, &refused);
    if (!append(sink)) {
      if (sink.too_long()) {
        state.Queue.Clear();
        run = {SequenceEnd::Refused, TooLong()};
      } else {
        run = {sink.end(), {}};
      }
    }
  }
  if (run.end != SequenceEnd::Stopped) refused.Report(host, kSendProcedure);
  return run;
}

}  // namespace

SequenceRun GenerateSequence(GraphState& state, Host& host, int pattern) {
  return AppendAndMaybeSend(state, host, pattern == kSmartPattern3, /*clear_first=*/true,
                            [&](CellSink& sink) { return AppendPattern(state, pattern, sink); });
}

SequenceRun AppendSmartPattern(GraphState& state, Host& host, std::uint8_t stage) {
  return AppendAndMaybeSend(state, host, stage == 3, /*clear_first=*/false,
                            [&](CellSink& sink) { return AppendStage(state, stage, sink); });
}

SequenceRun SendSequence(GraphState& state, Host& host) {
  if (SendRunning(state)) return {SequenceEnd::LeftToRunningSend, {}};
  RefusedEdits refused;
  SequenceEnd end = SequenceEnd::Done;
  {
    LongProcedureGuard guard(state, kSendProcedure);
    if (!guard.acquired()) return {SequenceEnd::Refused, guard.Refusal().message()};
    end = SendQueued(state, host, refused);
  }
  if (end == SequenceEnd::Done) refused.Report(host, kSendProcedure);
  return {end, {}};
}

SequenceRun GenerateAndSendSequence(GraphState& state, Host& host) {
  state.Queue.SetEnabled(true);
  SequenceRun run = GenerateSequence(state, host, state.SequencePattern);
  if (run.end != SequenceEnd::Done) return run;
  run = SendSequence(state, host);
  if (run.end != SequenceEnd::Done) return run;
  state.Queue.AppendPlaceholder();
  state.Queue.SetEnabled(false);
  return run;
}

bool ListSequence(const GraphState& state, int pattern,
                  const std::function<void(const SequenceItem&)>& visit) {
  class Visitor : public CellSink {
   public:
    explicit Visitor(const std::function<void(const SequenceItem&)>& visit) : visit_(visit) {}
    bool Add(int row, int col) override {
      if (count_ >= kMaxSequenceItems) return false;
      ++count_;
      visit_(CellItem(row, col));
      return true;
    }

   private:
    const std::function<void(const SequenceItem&)>& visit_;
    std::size_t count_ = 0;
  };
  Visitor visitor(visit);
  return AppendPattern(state, pattern, visitor);
}

}  // namespace kelvora
