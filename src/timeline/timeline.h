// A folder's photos and clips as one timeline: ordered by the instant each was taken, each under the
// local day on which it was taken, where it was taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "values/capture_time.h"

namespace tavo {

// The computer's own time zone, with its summer time; the platform gives the real one, tests a fixed
// rule.
class ZoneRules {
 public:
  virtual ~ZoneRules() = default;
  // The offset from UTC, in minutes, at that instant (seconds since 1970 UTC).
  virtual int offset_minutes_at_instant(int64_t utc_seconds) = 0;
  // The offset from UTC, in minutes, of that wall-clock reading (local seconds, as in CaptureTime); for
  // a reading that summer time skips or repeats, the offset before the change.
  virtual int offset_minutes_at_local(int64_t local_seconds) = 0;
};

// One entry of the page, with the time its file tells (nullopt: none at all, not even a file time).
struct TimelineInput {
  std::optional<CaptureTime> time;
};

// Where an entry stands: its index into the input, and the wall-clock time it was taken at, where it
// was taken.
struct PlacedEntry {
  uint32_t input;
  int64_t local_seconds;  // the shown wall-clock reading (local seconds); meaningless in the undated group
  int16_t milliseconds;
  int16_t offset_minutes;  // the zone it is shown in
};

// A run of placed entries under one heading: a local day, or the undated entries that close the page.
struct TimelineDay {
  int32_t days_since_epoch;  // the local date, in days since 1970-01-01; unused when undated
  bool undated;
  uint32_t first, count;  // a range of Timeline::entries
};

struct Timeline {
  std::vector<PlacedEntry> entries;  // every input entry once, in timeline order
  std::vector<TimelineDay> days;     // in order; the undated group, if any, last
};

// Orders the entries, given in name order, by the instant each was taken; equal instants keep name
// order. A local time without a zone takes the zone of the entries taken the same day that have one; a
// UTC time is placed by its instant and shown in the zone of the zoned entry nearest to it in time;
// where there is no such entry, the computer's zone at that date. Undated entries close the timeline
// in name order.
Timeline order_timeline(std::span<const TimelineInput> inputs, ZoneRules& computer_zone);

}  // namespace tavo
