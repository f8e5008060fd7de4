// The zones that a folder's zoned entries tell, looked up for an entry whose file tells none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "timeline/timeline.h"

namespace tavo {

class ZoneMarks {
 public:
  // Collects the wall-clock reading, instant and offset of every local_zoned input.
  explicit ZoneMarks(std::span<const TimelineInput> inputs);

  // The offset of the zoned entry taken nearest in time to that instant (seconds since 1970 UTC); the
  // earlier one of two as near. nullopt when no entry has a zone.
  std::optional<int16_t> nearest_to_instant(int64_t utc_seconds) const;

  // The offset of the zoned entry taken on the same local day as that wall-clock reading (local
  // seconds), nearest to it in wall-clock time; the earlier one of two as near. nullopt when no entry
  // of that day has a zone.
  std::optional<int16_t> nearest_on_local_day(int64_t local_seconds) const;

 private:
  struct Mark {
    int64_t seconds;
    int16_t offset_minutes;
  };
  std::vector<Mark> by_instant_;  // sorted by the instant
  std::vector<Mark> by_local_;    // sorted by the wall-clock reading
};

}  // namespace tavo
