// Where written bytes go, and how a failure to write them is told.
#pragma once

#include <string_view>

#include "values/status.h"

namespace tavo {

// Takes bytes in order: an output file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual Status write(std::string_view bytes) = 0;
};

}  // namespace tavo
