// A folder's photos and clips as one timeline: ordered by the instant each was taken, each under the
// local day on which it was taken, where it was taken.
#include "timeline/timeline.h"

#include <algorithm>
#include <tuple>

#include "timeline/capture_instant.h"
#include "timeline/zone_marks.h"
#include "values/civil_date.h"

namespace tavo {

namespace {

// The wall-clock reading and zone an entry is shown in: its own where the file tells its zone, else
// one borrowed from the zoned entries around it, else the computer's zone at that date.
PlacedEntry place(uint32_t input, const CaptureTime& time, const ZoneMarks& marks, ZoneRules& computer_zone) {
  const int64_t seconds = bounded_seconds(time.seconds);
  PlacedEntry placed{input, seconds, time.milliseconds, 0};
  switch (time.kind) {
    case CaptureTime::Kind::local_zoned:
      placed.offset_minutes = time.offset_minutes;
      break;
    case CaptureTime::Kind::local: {
      const std::optional<int16_t> borrowed = marks.nearest_on_local_day(seconds);
      placed.offset_minutes =
          borrowed ? *borrowed : static_cast<int16_t>(computer_zone.offset_minutes_at_local(seconds));
      break;
    }
    case CaptureTime::Kind::utc:
    case CaptureTime::Kind::file_time: {
      const std::optional<int16_t> borrowed = marks.nearest_to_instant(seconds);
      placed.offset_minutes =
          borrowed ? *borrowed : static_cast<int16_t>(computer_zone.offset_minutes_at_instant(seconds));
      placed.local_seconds = local_of(seconds, placed.offset_minutes);
      break;
    }
  }
  return placed;
}

int32_t local_day_of(const PlacedEntry& entry) { return days_since_epoch_of(entry.local_seconds); }

// Days go in order, and the entries of a day by instant, equal instants in input order. Only entries
// shown in different zones (a journey) can have instants out of step with their days; then each day
// keeps its one heading rather than the page going back a day.
bool goes_before(const PlacedEntry& a, const PlacedEntry& b) {
  return std::tuple(local_day_of(a), instant_of(a.local_seconds, a.offset_minutes), a.milliseconds, a.input) <
         std::tuple(local_day_of(b), instant_of(b.local_seconds, b.offset_minutes), b.milliseconds, b.input);
}

}  // namespace

Timeline order_timeline(std::span<const TimelineInput> inputs, ZoneRules& computer_zone) {
  const ZoneMarks marks(inputs);
  Timeline timeline;
  timeline.entries.reserve(inputs.size());
  for (uint32_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].time) timeline.entries.push_back(place(i, *inputs[i].time, marks, computer_zone));
  std::sort(timeline.entries.begin(), timeline.entries.end(), goes_before);

  const auto dated = static_cast<uint32_t>(timeline.entries.size());
  for (uint32_t i = 0; i < dated; ++i) {
    const int32_t day = local_day_of(timeline.entries[i]);
    if (timeline.days.empty() || timeline.days.back().days_since_epoch != day)
      timeline.days.push_back({day, false, i, 0});
    ++timeline.days.back().count;
  }
  for (uint32_t i = 0; i < inputs.size(); ++i)
    if (!inputs[i].time) timeline.entries.push_back({i, 0, 0, 0});
  if (timeline.entries.size() > dated)
    timeline.days.push_back({0, true, dated, static_cast<uint32_t>(timeline.entries.size()) - dated});
  return timeline;
}

}  // namespace tavo
