// The arithmetic between a wall-clock reading, its offset and the instant it names, kept within bounds.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tavo {

// About 35,000 years either side of 1970: far beyond any date a file tells, and small enough that
// adding an offset cannot overflow and the day count fits 32 bits, whatever seconds a file gives.
inline constexpr int64_t kSecondsBound = int64_t{1} << 40;

inline int64_t bounded_seconds(int64_t seconds) { return std::clamp(seconds, -kSecondsBound, kSecondsBound); }

// The instant (seconds since 1970 UTC) of a wall-clock reading (local seconds) in the zone of that
// offset, and back.
inline int64_t instant_of(int64_t local_seconds, int offset_minutes) {
  return local_seconds - int64_t{offset_minutes} * 60;
}
inline int64_t local_of(int64_t utc_seconds, int offset_minutes) { return utc_seconds + int64_t{offset_minutes} * 60; }

}  // namespace tavo
