// Where written bytes go, and how a failure to write them is told.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The outcome of an operation: empty error means success, otherwise the system's own message.
struct Status {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Takes bytes in order: an output file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual Status write(std::string_view bytes) = 0;
};

}  // namespace tavo
