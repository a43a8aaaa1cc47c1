#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/cell_matrix.h"
#include "core/host.h"
#include "toolbox/random_completion.h"

namespace kelvora {

// The running tally of one candidate's trials, in trial order.
struct TrialTally {
  float total = 0.0f;         // the sums added so far, in single precision
  std::int32_t largest = 0;   // the largest sum seen
  std::int32_t trials = 0;    // trials counted
  bool complete = false;      // a trial reached the complete graph

  // Counts the next trial's diagonal sum; true when the candidate needs no
  // more trials: `requested` are counted, or the sums have reached `full`
  // (N × D), the largest score there is.
  bool Add(std::int32_t sum, std::int32_t full, std::int32_t requested);
  // The score: total / requested, or `full` once a trial reached it.
  float Mean(std::int32_t full, std::int32_t requested) const;
};

// Worker threads that run random completions, each on a matrix of its own.
//
// The results do not depend on the number of threads: every trial is seeded
// with its own number and starts from the same matrix, and the sums are
// counted in the order of the candidates and their trials, as one thread
// would count them, the early end of a candidate included.
class CompletionPool {
 public:
  // `threads` workers; 0 or less means one for every core of the machine.
  // The progress is shown at most once every `progress_interval`; zero
  // shows every value. A progress bar repaints at once when its value
  // changes, which would cost more than the short trials themselves.
  explicit CompletionPool(int threads = 0,
                          std::chrono::milliseconds progress_interval = kProgressInterval);
  static constexpr std::chrono::milliseconds kProgressInterval{25};
  ~CompletionPool();
  CompletionPool(const CompletionPool&) = delete;
  CompletionPool& operator=(const CompletionPool&) = delete;

  static int MachineThreads();
  int threads() const { return static_cast<int>(workers_.size()); }

  // Called on the caller's thread, in candidate order, as soon as each
  // candidate's score is known.
  using ScoredCallback = std::function<void(std::size_t candidate, float mean)>;

  // The scores of the candidates: for each, the TrialTally mean of `trials`
  // random completions, trial t (1..trials) seeded with t, each starting
  // from `base` with the candidate's edge added ({0, 0}: no edge).
  //
  // The caller's thread hands out the trials, counts their sums in order,
  // shows each candidate's progress on `host` (maximum `trials`, the value
  // of every trial in turn, 0 at its end; values coming sooner than the
  // progress interval are left out, but never the last 0) and yields while
  // the workers run.
  // Nothing when a yield answered false; the workers are then stopped.
  // `base` and `candidates` must stay untouched until the call returns.
  std::optional<std::vector<float>> Score(const CellMatrix& base, int double_degree,
                                          const std::vector<VertexPair>& candidates,
                                          std::int32_t trials, Host& host,
                                          const ScoredCallback& scored = {});

 private:
  struct Slot {
    std::int64_t job = -1;  // the job whose sum the slot holds
    std::int32_t sum = 0;
  };
  // A cache line each, so that one worker's writes to its matrix's
  // bookkeeping do not slow down the others.
  struct alignas(64) Scratch {
    CellMatrix matrix;
    std::vector<std::uint32_t> order;
  };

  void WorkerLoop(std::size_t index);
  std::int32_t RunJob(std::size_t worker, std::int64_t job);
  bool CanTakeJob() const;
  // Ends a round: no more jobs, running ones stopped, and waits for them.
  void EndRound(std::unique_lock<std::mutex>& lock);

  std::chrono::milliseconds progress_interval_;
  std::vector<std::thread> workers_;
  std::vector<Scratch> scratch_;
  std::vector<std::uint32_t> pairs_;  // the row-order pairs of the size in use
  int pairs_size_ = -1;

  std::mutex mutex_;
  std::condition_variable work_ready_;  // wakes the workers
  std::condition_variable job_done_;    // wakes the caller
  bool shutdown_ = false;

  // The round in progress; guarded by mutex_.
  bool active_ = false;
  const CellMatrix* base_ = nullptr;
  int double_degree_ = 0;
  const std::vector<VertexPair>* candidates_ = nullptr;
  std::int32_t trials_ = 0;
  std::int64_t total_jobs_ = 0;
  std::int64_t next_job_ = 0;  // the next job to hand out
  std::int64_t frontier_ = 0;  // the first job whose sum is not yet counted
  std::vector<Slot> slots_;    // sums of the jobs frontier_ .. frontier_ + size - 1
  int busy_ = 0;               // workers running a job

  // Read by running completions without the lock.
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> counted_{0};  // a copy of frontier_
};

}  // namespace kelvora
