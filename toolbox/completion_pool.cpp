/*
 * Scores candidate edges by random completions on worker threads while the calling thread keeps
 * the tally. Score publishes a round under mutex_; workers take job numbers from it, complete
 * their own copy of the base matrix and put the diagonal sums in a ring of slots. The caller
 * consumes the slots strictly in job order, and each advance of frontier_ lets workers take
 * further jobs. A started round ends through EndRound, because base_ and candidates_ point at the
 * caller's objects and must have no reader left when Score returns.
 */
#include "toolbox/completion_pool.h"

#include <algorithm>
#include <chrono>

namespace kelvora {

// With full 60 and sums 52 and 60, the second call returns true even if 100 trials were requested,
// and leaves total at 52, since Mean no longer reads it. Single-precision rounding depends on the
// order of the calls.
bool TrialTally::Add(std::int32_t sum, std::int32_t full, std::int32_t requested) {
  ++trials;
  if (sum > largest) largest = sum;
  if (largest == full) {
    // The trial completed the graph: no candidate can score more, and no
    // later trial changes that.
    complete = true;
    return true;
  }
  total += static_cast<float>(sum);
  return trials >= requested;
}

float TrialTally::Mean(std::int32_t full, std::int32_t requested) const {
  if (complete) return static_cast<float>(full);
  return static_cast<float>(static_cast<double>(total) / static_cast<double>(requested));
}

int CompletionPool::MachineThreads() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

CompletionPool::CompletionPool(int threads, std::chrono::milliseconds progress_interval)
    : progress_interval_(progress_interval) {
  const int count = threads > 0 ? threads : MachineThreads();
  scratch_.resize(static_cast<std::size_t>(count));
  // A few jobs per worker may run ahead of the counting.
  slots_.resize(static_cast<std::size_t>(4 * count));
  workers_.reserve(static_cast<std::size_t>(count));
  for (int w = 0; w < count; ++w) {
    workers_.emplace_back([this, w] { WorkerLoop(static_cast<std::size_t>(w)); });
  }
}

CompletionPool::~CompletionPool() {
  {
    // Set under the mutex so that a worker between testing its condition and going to sleep cannot
    // miss the wake-up. stop_ also cuts short a running completion, which join would otherwise
    // wait out.
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
    stop_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

// The caller holds mutex_. The window keeps two pending jobs from sharing a slot: 4 workers have
// 16 slots, so at frontier_ 10 jobs 10 to 25 may run, while 26 would land on slot 10, where job 10
// belongs.
bool CompletionPool::CanTakeJob() const {
  return active_ && next_job_ < total_jobs_ &&
         next_job_ < frontier_ + static_cast<std::int64_t>(slots_.size());
}

void CompletionPool::WorkerLoop(std::size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return shutdown_ || CanTakeJob(); });
    if (shutdown_) return;
    const std::int64_t job = next_job_++;
    // Raised under the same lock that handed out the job, so EndRound cannot see zero while a job
    // is about to start.
    ++busy_;
    lock.unlock();
    const std::int32_t sum = RunJob(index, job);
    lock.lock();
    --busy_;
    // A job the counting has passed (its candidate ended early, or the
    // round was stopped) is of no use.
    if (active_ && job >= frontier_) {
      Slot& slot = slots_[static_cast<std::size_t>(job) % slots_.size()];
      slot.job = job;
      slot.sum = sum;
    }
    job_done_.notify_all();
  }
}

// Jobs number the trials candidate by candidate: with 100 trials, job 250 is trial 51 of the
// candidate at index 2. A completion cut short still returns a sum, but WorkerLoop drops it,
// because by then the round is inactive or frontier_ has passed the job.
std::int32_t CompletionPool::RunJob(std::size_t worker, std::int64_t job) {
  // The round's parameters stay fixed while a job of it runs.
  const std::int64_t trials = trials_;
  const VertexPair edge = (*candidates_)[static_cast<std::size_t>(job / trials)];
  const auto trial = static_cast<std::int32_t>(job % trials + 1);
  Scratch& scratch = scratch_[worker];
  scratch.matrix = *base_;
  // A refused edit (a code out of range) leaves the matrix as it was.
  if (edge.a != 0) (void)scratch.matrix.ToggleEdge(edge.a, edge.b);
  RandomCompletion(scratch.matrix, double_degree_, trial, pairs_, scratch.order, [this, job] {
    return stop_.load(std::memory_order_relaxed) ||
           job < counted_.load(std::memory_order_relaxed);
  });
  return DiagonalSum(scratch.matrix);
}

// Needs the lock held; the wait releases it so that workers can lower busy_. active_ goes first so
// that no new job starts, and stop_ is cleared only at busy_ 0, or a running completion could miss
// it.
void CompletionPool::EndRound(std::unique_lock<std::mutex>& lock) {
  active_ = false;
  stop_ = true;
  job_done_.wait(lock, [this] { return busy_ == 0; });
  stop_ = false;
  base_ = nullptr;
  candidates_ = nullptr;
}

std::optional<std::vector<float>> CompletionPool::Score(const CellMatrix& base, int double_degree,
                                                         const std::vector<VertexPair>& candidates,
                                                         std::int32_t trials, Host& host,
                                                         const ScoredCallback& scored) {
  std::vector<float> means;
  if (candidates.empty() || trials < 1) return means;
  const int n = base.size();
  const std::int32_t full = n * double_degree;
  const auto count = static_cast<std::int64_t>(candidates.size());
  if (pairs_size_ != n) {
    pairs_ = PairsInRowOrder(n);
    pairs_size_ = n;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    base_ = &base;
    double_degree_ = double_degree;
    candidates_ = &candidates;
    trials_ = trials;
    total_jobs_ = count * trials;
    next_job_ = 0;
    frontier_ = 0;
    counted_ = 0;
    // Job numbers restart at 0 in each round, so a slot left from the previous one would pass for
    // a finished job.
    for (Slot& slot : slots_) slot.job = -1;
    active_ = true;
  }
  work_ready_.notify_all();

  // What the counting found, shown on the host outside the lock.
  struct Event {
    bool scored;  // a candidate's score, or else one trial's progress
    std::int32_t trial;
    float mean;
  };
  std::vector<Event> events;
  TrialTally tally;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_shown = Clock::now();
  std::int32_t unshown = -1;  // a progress value not yet shown, or -1
  auto show = [&](std::int32_t value) {
    const Clock::time_point now = Clock::now();
    if (progress_interval_.count() == 0 || now - last_shown >= progress_interval_) {
      host.SetProgressValue(value);
      last_shown = now;
      unshown = -1;
    } else {
      unshown = value;
    }
  };
  host.SetProgressMaximum(trials);
  std::int64_t candidate = 0;
  while (candidate < count) {
    events.clear();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      auto ready = [this] {
        return slots_[static_cast<std::size_t>(frontier_) % slots_.size()].job == frontier_;
      };
      // Waits briefly, so that the event loop runs even while a long
      // completion keeps every worker busy.
      job_done_.wait_for(lock, std::chrono::milliseconds(5), ready);
      const std::int64_t before = frontier_;
      while (candidate < count && ready()) {
        const std::int32_t sum = slots_[static_cast<std::size_t>(frontier_) % slots_.size()].sum;
        const bool done = tally.Add(sum, full, trials);
        events.push_back({false, tally.trials, 0.0f});
        if (!done) {
          ++frontier_;
          continue;
        }
        events.push_back({true, tally.trials, tally.Mean(full, trials)});
        ++candidate;
        tally = TrialTally();
        // The trials of an early end are skipped.
        frontier_ = candidate * trials;
        // With 100 trials, a candidate completed at its 7th trial moves frontier_ from 6 to 100.
        // If next_job_ stood at 20 it must jump to 100 too, or workers would run skipped trials.
        next_job_ = std::max(next_job_, frontier_);
      }
      if (frontier_ != before) {
        counted_ = frontier_;
        work_ready_.notify_all();
      }
    }
    for (const Event& event : events) {
      if (!event.scored) {
        show(event.trial);
        continue;
      }
      means.push_back(event.mean);
      if (means.size() == candidates.size()) {
        host.SetProgressValue(0);
        unshown = -1;
      } else {
        show(0);
      }
      if (scored) scored(means.size() - 1, event.mean);
      if (means.size() < candidates.size()) host.SetProgressMaximum(trials);
    }
    if (unshown >= 0 && Clock::now() - last_shown >= progress_interval_) show(unshown);
    // This is asked after the last candidate too, so a false answer there still discards the
    // finished means.
    if (!host.Yield()) {
      std::unique_lock<std::mutex> lock(mutex_);
      EndRound(lock);
      host.SetProgressValue(0);
      return std::nullopt;
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  EndRound(lock);
  return means;
}

}  // namespace kelvora
