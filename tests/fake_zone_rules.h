// A computer's zone for tests: Central European Time with its summer time, from a table of the years
// 2024 and 2025, so that it shares no calendar code with the program.
#pragma once

#include <cstdint>

#include "timeline/timeline.h"

namespace tavo {

class CentralEuropeanZone : public ZoneRules {
 public:
  int offset_minutes_at_instant(int64_t utc_seconds) override {
    for (const Summer& summer : kSummers)
      if (utc_seconds >= summer.starts && utc_seconds < summer.ends) return 120;
    return 60;
  }

  // Summer time starts at 02:00 winter time, which becomes 03:00, and ends at 03:00 summer time, which
  // becomes 02:00: the readings from 02:00 to 03:00 are skipped in spring and repeated in autumn, and
  // take the offset before the change.
  int offset_minutes_at_local(int64_t local_seconds) override {
    for (const Summer& summer : kSummers)
      if (local_seconds >= summer.starts + 2 * 3600 && local_seconds < summer.ends + 2 * 3600) return 120;
    return 60;
  }

 private:
  struct Summer {
    int64_t starts, ends;  // the instants of the changes, 01:00 UTC on the last Sundays of March and October
  };
  static constexpr Summer kSummers[] = {{1711846800, 1729990800}, {1743296400, 1761440400}};
};

}  // namespace tavo
