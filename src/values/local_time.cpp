// A wall-clock reading to the minute, and the times that a count of seconds since 1970 names.
#include "values/local_time.h"

#include <charconv>

#include "values/civil_date.h"

namespace tavo {

namespace {

// 0000-01-01 00:00:00 and 9999-12-31 23:59:59 UTC.
constexpr int64_t kFirstSecondOfYear0 = -62167219200;
constexpr int64_t kLastSecondOfYear9999 = 253402300799;

}  // namespace

LocalTime utc_time_of(int64_t seconds) {
  const int32_t days = days_since_epoch_of(seconds);
  const int64_t rest = seconds - int64_t{days} * 86400;
  const CivilDate date = civil_from_days(days);
  LocalTime t;
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  return t;
}

std::optional<LocalTime> source_date_epoch_time(std::string_view value) {
  // from_chars takes exactly digits after an optional '-' (no blanks, no '+') and reports overflow,
  // where strtoll would clamp to its limit.
  int64_t seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (seconds < kFirstSecondOfYear0 || seconds > kLastSecondOfYear9999) return std::nullopt;
  return utc_time_of(seconds);
}

}  // namespace tavo
