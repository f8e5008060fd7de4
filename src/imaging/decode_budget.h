// A bound on the bytes that pictures decoded side by side hold at once, shared by worker threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tavo {

// Workers take a share (a picture's decoded size) before decoding and give it back after, so that
// together they never ask for more memory than the budget. A share larger than the whole budget is
// taken once nothing else is, and then it is decoded alone.
class DecodeBudget {
 public:
  explicit DecodeBudget(uint64_t bytes) : budget_(bytes) {}
  // Waits until the share fits, then takes it.
  void take(uint64_t bytes);
  // Takes the share if it fits now; false, and nothing taken, if not.
  bool try_take(uint64_t bytes);
  void give_back(uint64_t bytes);

 private:
  bool fits(uint64_t bytes) const { return taken_ == 0 || (taken_ <= budget_ && bytes <= budget_ - taken_); }
  const uint64_t budget_;
  uint64_t taken_ = 0;
  std::mutex lock_;
  std::condition_variable given_back_;
};

// A share of a budget, taken when made and given back when it ends.
class BudgetShare {
 public:
  BudgetShare(DecodeBudget& budget, uint64_t bytes) : budget_(budget), bytes_(bytes) { budget_.take(bytes_); }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;
  ~BudgetShare() { budget_.give_back(bytes_); }

 private:
  DecodeBudget& budget_;
  const uint64_t bytes_;
};

}  // namespace tavo
