// File times as the thumbnail run compares them: nanoseconds since 1970, made from and into the
// systems' own forms without overflow.
#pragma once

#include <cstdint>

namespace tavo {

// A POSIX time: whole seconds since 1970 and the nanoseconds within that second (0 to 999,999,999).
struct PosixFileTime {
  int64_t seconds;
  int64_t nanoseconds;
};

// 64 bits of nanoseconds span the years 1677 to 2262; a file time outside them, which file systems
// can hold (a FILETIME of 0 is the year 1601, some unzip and sync tools leave it), is taken as the
// nearest limit, so that it still compares as far in the past or future.
int64_t nanoseconds_from_posix(PosixFileTime time);
PosixFileTime posix_from_nanoseconds(int64_t nanoseconds);

// A Windows FILETIME counts 100 ns since 1601.
int64_t nanoseconds_from_filetime(uint64_t ticks);
uint64_t filetime_from_nanoseconds(int64_t nanoseconds);

// The time lead nanoseconds later, at most the latest time there is.
int64_t later_by(int64_t time, int64_t lead);

}  // namespace tavo
