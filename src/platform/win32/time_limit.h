// Work that may hang in a system component (a video decoder), run on threads of their own and waited
// for only so long, with a bound on the threads that such work leaves behind.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tavo {

// What work run under a time limit gave: its result; or none, because the limit passed or because
// the work was refused (refused set) while too many earlier ones were still running past theirs.
template <typename Result>
struct LimitedRun {
  std::optional<Result> result;
  bool refused = false;
};

// Runs work on a new thread each and waits for it up to a limit. A thread that is stuck inside a
// component cannot be ended safely, so one past its limit is left to finish, or to end with the
// process; it owns what it works on (work is moved into it) and its result is dropped. While
// most_overdue such threads are still running, further work is refused at once, without a thread:
// a folder of clips that all hang the decoder then keeps a bounded number of threads and their
// memory (most_overdue, plus one for each caller that was waiting when the last of them passed its
// limit), and costs the time of the first few limits only. A left thread that finishes after all
// makes room for new work. Safe to call from several threads at once; work runs on its own thread,
// never on the caller's.
class TimeLimitedThreads {
 public:
  explicit TimeLimitedThreads(int most_overdue) : state_(std::make_shared<State>(most_overdue)) {}

  template <typename Result>
  LimitedRun<Result> run(std::function<Result()> work, std::chrono::duration<double> limit) {
    struct Run {
      explicit Run(std::shared_ptr<State> state) : state(std::move(state)) {}
      const std::shared_ptr<State> state;  // outlives this object, whose thread may outlive the caller
      std::condition_variable finished;
      std::optional<Result> result;
      bool left = false;  // the caller gave up waiting
    };
    {
      const std::lock_guard hold(state_->lock);
      if (state_->overdue >= state_->most_overdue) return {std::nullopt, true};
    }
    auto run = std::make_shared<Run>(state_);
    std::thread([run, work = std::move(work)] {
      Result result = work();
      const std::lock_guard hold(run->state->lock);
      if (run->left) {
        --run->state->overdue;
        return;
      }
      run->result.emplace(std::move(result));
      run->finished.notify_all();
    }).detach();
    std::unique_lock hold(state_->lock);
    if (run->finished.wait_for(hold, limit, [&] { return run->result.has_value(); }))
      return {std::move(run->result), false};
    run->left = true;
    ++state_->overdue;
    return {};
  }

  // The threads now running past their limits.
  int overdue() const {
    const std::lock_guard hold(state_->lock);
    return state_->overdue;
  }

 private:
  struct State {
    explicit State(int most) : most_overdue(most) {}
    std::mutex lock;
    const int most_overdue;
    int overdue = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace tavo
