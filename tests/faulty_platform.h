// A fake platform that fails the Nth of its listings, file creations, writes, commits and folder
// flushes, counted together, as SQLite's test file system counts down to a fault: a loop over N drives the run into
// every error path it has, one after the other, not only into the first.
#pragma once

#include <string>

#include "fake_platform.h"

namespace tavo {

class FaultyPlatform : public FakePlatform {
 public:
  explicit FaultyPlatform(int fail_at) : calls_left_(fail_at) {}

  // The operation that failed and its path ("write C:\Tools\!pictures.html"); empty when the run
  // made fewer calls than the countdown.
  const std::string& failed() const { return failed_; }
  static constexpr std::string_view kReason = "Injected fault.";

 protected:
  Status fault(std::string_view operation, const std::string& path) override {
    if (--calls_left_ != 0) return {};
    failed_.append(operation).append(" ").append(path);
    return {std::string(kReason)};
  }

 private:
  int calls_left_;
  std::string failed_;
};

}  // namespace tavo
