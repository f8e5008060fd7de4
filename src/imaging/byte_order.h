// Unsigned integers stored most or least significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavo {

// The integer of size bytes (at most 8) at the start of bytes, which holds at least that many.
inline uint64_t big_endian(std::string_view bytes, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

inline uint64_t little_endian(std::string_view bytes, size_t size) {
  uint64_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

}  // namespace tavo
