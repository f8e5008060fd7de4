// A bound on the bytes that pictures decoded side by side hold at once, shared by worker threads.
#include "imaging/decode_budget.h"

namespace tavo {

void DecodeBudget::take(uint64_t bytes) {
  std::unique_lock hold(lock_);
  given_back_.wait(hold, [&] { return fits(bytes); });
  taken_ += bytes;
}

bool DecodeBudget::try_take(uint64_t bytes) {
  const std::lock_guard hold(lock_);
  if (!fits(bytes)) return false;
  taken_ += bytes;
  return true;
}

void DecodeBudget::give_back(uint64_t bytes) {
  {
    const std::lock_guard hold(lock_);
    taken_ -= bytes;
  }
  given_back_.notify_all();
}

}  // namespace tavo
