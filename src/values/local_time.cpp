// A wall-clock reading to the minute, and the times that a count of seconds since 1970 names.
#include "values/local_time.h"

#include <charconv>

namespace tavo {

namespace {

// 0000-01-01 00:00:00 and 9999-12-31 23:59:59 UTC.
constexpr int64_t kFirstSecondOfYear0 = -62167219200;
constexpr int64_t kLastSecondOfYear9999 = 253402300799;

}  // namespace

// Days to civil date after Howard Hinnant's well-known algorithm, valid for any day count.
LocalTime utc_time_of(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  t.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  t.year = static_cast<int>(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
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
