// The outcome of an operation that can fail: what every layer hands back instead of throwing.
#pragma once

#include <string>

namespace tavo {

// Empty error means success, otherwise the system's own message.
struct Status {
  std::string error;
  bool ok() const { return error.empty(); }
};

}  // namespace tavo
