// File times from and into the systems' forms: exact inside the 64-bit range, the nearest limit outside.
#include "values/file_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavo {
namespace {

constexpr int64_t kEarliest = std::numeric_limits<int64_t>::min();
constexpr int64_t kLatest = std::numeric_limits<int64_t>::max();
// A FILETIME counts 100-nanosecond ticks since 1601-01-01, so this is 1970-01-01 (11,644,473,600 s
// times 10^7), the tick count that maps to 0 nanoseconds.
constexpr uint64_t kTicksAt1970 = 116'444'736'000'000'000;

TEST(FileTime, FiletimesBecomeNanosecondsSince1970WithoutOverflow) {
  struct Case {
    const char* why;
    uint64_t ticks;
    int64_t nanoseconds;
  };
  // The earliest fitting tick is kTicksAt1970 - 92,233,720,368,547,758, giving
  // -9,223,372,036,854,775,800 ns, the multiple of 100 just above the int64 minimum; one tick
  // earlier would need -…900 and so clamps to kEarliest.
  const Case cases[] = {
      {"FILETIME 0, as some unzip and sync tools leave it", 0, kEarliest},
      {"1601-01-01 plus a tick", 1, kEarliest},
      {"the earliest time that fits", 24'211'015'631'452'242, -9'223'372'036'854'775'800},
      {"a tick before it", 24'211'015'631'452'241, kEarliest},
      {"1970", kTicksAt1970, 0},
      {"a tick after 1970", kTicksAt1970 + 1, 100},
      {"a tick before 1970", kTicksAt1970 - 1, -100},
      {"2026-12-13", 134'415'936'000'000'000, 1'797'120'000'000'000'000},
      {"the latest time that fits", kTicksAt1970 + 92'233'720'368'547'758, 9'223'372'036'854'775'800},
      {"past 2262", kTicksAt1970 + 92'233'720'368'547'759, kLatest},
      {"the largest valid FILETIME", uint64_t{0x7FFF'FFFF'FFFF'FFFF}, kLatest},
      {"no valid FILETIME", ~uint64_t{0}, kLatest},
  };
  for (const auto& c : cases) EXPECT_EQ(nanoseconds_from_filetime(c.ticks), c.nanoseconds) << c.why;
}

TEST(FileTime, NanosecondsBecomeFiletimesAndPosixTimesRoundedTowardsThePast) {
  EXPECT_EQ(filetime_from_nanoseconds(0), kTicksAt1970);
  // Ticks are floored: 199 ns is 1.99 ticks, so 1 tick, and -1 ns is -0.01 ticks, so -1 tick.
  EXPECT_EQ(filetime_from_nanoseconds(199), kTicksAt1970 + 1);
  EXPECT_EQ(filetime_from_nanoseconds(-1), kTicksAt1970 - 1);
  // The minimum, -…808 ns, floors to -92,233,720,368,547,759 ticks, one below the earliest tick
  // that converts back exactly.
  EXPECT_EQ(filetime_from_nanoseconds(kEarliest), 24'211'015'631'452'241u);
  EXPECT_EQ(filetime_from_nanoseconds(kLatest), kTicksAt1970 + 92'233'720'368'547'758);
  // Each of these ticks is a whole number of 100 ns inside the range, so the round trip returns it
  // unchanged.
  for (const uint64_t ticks : {uint64_t{24'211'015'631'452'242}, kTicksAt1970 - 1, uint64_t{134'415'936'000'000'000}})
    EXPECT_EQ(filetime_from_nanoseconds(nanoseconds_from_filetime(ticks)), ticks) << ticks;

  struct Case {
    int64_t nanoseconds;
    PosixFileTime posix;
  };
  // Seconds are floored and nanoseconds stay in 0 to 999,999,999: -9,223,372,037 s plus
  // 145,224,192 ns is exactly the int64 minimum.
  const Case cases[] = {
      {0, {0, 0}},
      {1'500'000'000, {1, 500'000'000}},
      {-1, {-1, 999'999'999}},
      {-1'500'000'000, {-2, 500'000'000}},
      {kLatest, {9'223'372'036, 854'775'807}},
      {kEarliest, {-9'223'372'037, 145'224'192}},
  };
  for (const auto& c : cases) {
    const PosixFileTime posix = posix_from_nanoseconds(c.nanoseconds);
    EXPECT_EQ(posix.seconds, c.posix.seconds) << c.nanoseconds;
    EXPECT_EQ(posix.nanoseconds, c.posix.nanoseconds) << c.nanoseconds;
    EXPECT_EQ(nanoseconds_from_posix(posix), c.nanoseconds);
  }
  // A POSIX time past 2262 (ext4 holds times until 2446) or before 1677.
  EXPECT_EQ(nanoseconds_from_posix({10'000'000'000, 0}), kLatest);
  // Ten billion seconds lie beyond the about 9.22 billion that int64 nanoseconds hold, so both
  // ends clamp.
  EXPECT_EQ(nanoseconds_from_posix({-10'000'000'000, 0}), kEarliest);
  // Adding past the maximum saturates at kLatest and does not wrap.
  EXPECT_EQ(later_by(kLatest - 1, 2'000'000'000), kLatest);
  EXPECT_EQ(later_by(5, 2), 7);
}

}  // namespace
}  // namespace tavo
