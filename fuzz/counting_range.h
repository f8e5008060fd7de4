// The bytes of one fuzz input as a file that counts the reads asked of it and the bytes they gave,
// for the targets that check a reader stays within bounded reads whatever the bytes claim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "imaging/byte_range_reading.h"

namespace tavo::fuzz {

class CountingRange : public ByteRange {
 public:
  explicit CountingRange(std::string_view bytes) : memory_(bytes) {}
  uint64_t size() const override { return memory_.size(); }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    ++reads;
    const auto count = memory_.read_at(offset, into);
    bytes += count.value_or(0);
    return count;
  }
  uint64_t reads = 0, bytes = 0;

 private:
  MemoryByteRange memory_;
};

}  // namespace tavo::fuzz
