// The byte sink of the page tests: everything written stays in one string.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_sink.h"

namespace tavo {

class MemoryFile : public ByteSink {
 public:
  std::string bytes;
  Status write(std::string_view text) override {
    bytes.append(text);
    return {};
  }
};

}  // namespace tavo
