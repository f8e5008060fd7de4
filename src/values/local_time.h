// A wall-clock reading to the minute, and the times that a count of seconds since 1970 names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo {

// A wall-clock reading, already in the zone the stamps are shown in.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The UTC calendar time of a count of seconds since 1970-01-01, within the 5.8 million years either
// side of it whose days fit 32 bits.
LocalTime utc_time_of(int64_t seconds_since_epoch);

// Reproducible pages: the UTC time that a SOURCE_DATE_EPOCH value names. The value is a whole number
// of seconds since 1970, written as `date +%s` writes it (digits, a leading '-' at most). nullopt for
// any other text and for a number whose year the stamps cannot show in four digits (before the year
// 0 or after 9999), which includes every number too large for 64 bits: reproducible-build tools treat
// such a value as unset.
std::optional<LocalTime> source_date_epoch_time(std::string_view value);

// What the program says on standard error when SOURCE_DATE_EPOCH is set but not taken.
inline constexpr std::string_view kSourceDateEpochIgnored =
    "SOURCE_DATE_EPOCH is not a whole number of seconds between the years 0 and 9999, so it is ignored and "
    "the page is stamped with the clock's time.";

}  // namespace tavo
