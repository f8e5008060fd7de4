// Work that may hang in a system component (a video decoder), run on a thread of its own and waited
// for only so long.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tavo {

// Runs work on a new thread and returns its result, or nullopt once the limit has passed. A thread
// that is stuck inside a component cannot be ended safely, so it is left to finish, or to end with
// the process; it owns what it works on (work is moved into it) and its result is dropped. work runs
// on that thread, never on the caller's.
template <typename Result>
std::optional<Result> run_with_time_limit(std::function<Result()> work, std::chrono::duration<double> limit) {
  struct Shared {
    std::mutex lock;
    std::condition_variable finished;
    std::optional<Result> result;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, work = std::move(work)] {
    Result result = work();
    const std::lock_guard hold(shared->lock);
    shared->result.emplace(std::move(result));
    shared->finished.notify_all();
  }).detach();
  std::unique_lock hold(shared->lock);
  if (!shared->finished.wait_for(hold, limit, [&] { return shared->result.has_value(); })) return std::nullopt;
  return std::move(shared->result);
}

}  // namespace tavo
