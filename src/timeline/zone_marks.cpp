// The zones that a folder's zoned entries tell, looked up for an entry whose file tells none.
#include "timeline/zone_marks.h"

#include <algorithm>
#include <utility>

#include "timeline/capture_instant.h"
#include "values/civil_date.h"

namespace tavo {

namespace {

// Marks of equal seconds go by their offset, so that the one a look-up finds does not depend on the
// order of the input.
template <typename Mark>
void sort_by_seconds(std::vector<Mark>& marks) {
  std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
    return std::pair(a.seconds, a.offset_minutes) < std::pair(b.seconds, b.offset_minutes);
  });
}

// The mark nearest to seconds among those that accept takes, in marks sorted by their seconds; the
// earlier one of two as near. Only the last mark at or before seconds and the first after it can be
// the nearest: when accept turns one of them down (another day), it turns down all beyond it as well.
template <typename Mark, typename Accept>
std::optional<int16_t> nearest(const std::vector<Mark>& marks, int64_t seconds, Accept accept) {
  const auto after = std::upper_bound(marks.begin(), marks.end(), seconds,
                                      [](int64_t s, const Mark& mark) { return s < mark.seconds; });
  const Mark* before_mark = after != marks.begin() && accept(*(after - 1)) ? &*(after - 1) : nullptr;
  const Mark* after_mark = after != marks.end() && accept(*after) ? &*after : nullptr;
  if (before_mark && after_mark)
    return seconds - before_mark->seconds <= after_mark->seconds - seconds ? before_mark->offset_minutes
                                                                           : after_mark->offset_minutes;
  if (before_mark) return before_mark->offset_minutes;
  if (after_mark) return after_mark->offset_minutes;
  return std::nullopt;
}

}  // namespace

ZoneMarks::ZoneMarks(std::span<const TimelineInput> inputs) {
  for (const TimelineInput& input : inputs) {
    if (!input.time || input.time->kind != CaptureTime::Kind::local_zoned) continue;
    const int64_t local = bounded_seconds(input.time->seconds);
    by_local_.push_back({local, input.time->offset_minutes});
    by_instant_.push_back({instant_of(local, input.time->offset_minutes), input.time->offset_minutes});
  }
  sort_by_seconds(by_local_);
  sort_by_seconds(by_instant_);
}

std::optional<int16_t> ZoneMarks::nearest_to_instant(int64_t utc_seconds) const {
  return nearest(by_instant_, utc_seconds, [](const Mark&) { return true; });
}

std::optional<int16_t> ZoneMarks::nearest_on_local_day(int64_t local_seconds) const {
  const int32_t day = days_since_epoch_of(local_seconds);
  return nearest(by_local_, local_seconds,
                 [day](const Mark& mark) { return days_since_epoch_of(mark.seconds) == day; });
}

}  // namespace tavo
