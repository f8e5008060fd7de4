// Reading parts of a ByteRange into memory, and a ByteRange over bytes already in memory.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "imaging/capture_time_reader.h"

namespace tavo {

// The size bytes from offset on (fewer where the file ends first); nullopt when the file cannot be read.
inline std::optional<std::string> read_bytes(ByteRange& file, uint64_t offset, size_t size) {
  std::string bytes(size, '\0');
  const auto count = file.read_at(offset, std::as_writable_bytes(std::span(bytes.data(), bytes.size())));
  if (!count) return std::nullopt;
  bytes.resize(std::min(*count, size));
  return bytes;
}

// A ByteRange over bytes that the caller keeps alive: a file's head read earlier, or a test's fixture.
class MemoryByteRange : public ByteRange {
 public:
  explicit MemoryByteRange(std::string_view bytes) : bytes_(bytes) {}

  uint64_t size() const override { return bytes_.size(); }

  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    if (offset >= bytes_.size()) return 0;
    const size_t count = std::min<uint64_t>(into.size(), bytes_.size() - offset);
    std::memcpy(into.data(), bytes_.data() + offset, count);
    return count;
  }

 private:
  std::string_view bytes_;
};

}  // namespace tavo
