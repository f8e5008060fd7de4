// File times as the thumbnail run compares them: nanoseconds since 1970, made from and into the
// systems' own forms without overflow.
#include "values/file_time.h"

#include <limits>

namespace tavo {

namespace {

constexpr int64_t kLatest = std::numeric_limits<int64_t>::max();
constexpr int64_t kEarliest = std::numeric_limits<int64_t>::min();
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;
constexpr int64_t kNanosecondsPerTick = 100;

// count * unit + rest, or the limit on the side it overflows to.
int64_t scaled(int64_t count, int64_t unit, int64_t rest) {
  int64_t product, sum;
  if (__builtin_mul_overflow(count, unit, &product) || __builtin_add_overflow(product, rest, &sum))
    return count < 0 ? kEarliest : kLatest;
  return sum;
}

// Division that rounds towards the past, also for times before 1970.
int64_t floor_divide(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

}  // namespace

int64_t nanoseconds_from_posix(PosixFileTime time) {
  return scaled(time.seconds, kNanosecondsPerSecond, time.nanoseconds);
}

PosixFileTime posix_from_nanoseconds(int64_t nanoseconds) {
  const int64_t seconds = floor_divide(nanoseconds, kNanosecondsPerSecond);
  return {seconds, nanoseconds - seconds * kNanosecondsPerSecond};
}

int64_t nanoseconds_from_filetime(uint64_t ticks) {
  // FILETIMEs past 2^63 ticks (the year 30828) are no valid times; they count as the latest.
  if (ticks > static_cast<uint64_t>(kLatest)) return kLatest;
  return scaled(static_cast<int64_t>(ticks) - kTicksFrom1601To1970, kNanosecondsPerTick, 0);
}

uint64_t filetime_from_nanoseconds(int64_t nanoseconds) {
  // Every time in 64 bits of nanoseconds lies between 1601 and 30828, so this neither goes below zero
  // nor overflows.
  return static_cast<uint64_t>(floor_divide(nanoseconds, kNanosecondsPerTick) + kTicksFrom1601To1970);
}

int64_t later_by(int64_t time, int64_t lead) {
  int64_t later;
  return __builtin_add_overflow(time, lead, &later) ? kLatest : later;
}

}  // namespace tavo
