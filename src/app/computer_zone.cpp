// The computer's own time zone as the timeline takes it, made from the platform's offset at an instant.
#include "app/computer_zone.h"

namespace tavo {

namespace {

constexpr int64_t kSecondsADay = 86'400;

}  // namespace

int ComputerZone::offset_minutes_at_instant(int64_t utc_seconds) { return platform_.utc_offset_minutes(utc_seconds); }

int ComputerZone::offset_minutes_at_local(int64_t local_seconds) {
  // A reading exists under an offset when the instant it names under that offset has that offset.
  const auto holds = [&](int offset) {
    return platform_.utc_offset_minutes(local_seconds - int64_t{offset} * 60) == offset;
  };
  const int before = platform_.utc_offset_minutes(local_seconds - kSecondsADay);
  if (holds(before)) return before;
  const int after = platform_.utc_offset_minutes(local_seconds + kSecondsADay);
  return holds(after) ? after : before;
}

}  // namespace tavo
