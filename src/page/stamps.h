// The date and time stamps of the page, in one shape whatever the user's regional settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tavo {

// "yyyy-MM-dd", e.g. 2024-01-31.
std::string date_stamp(const LocalTime& time);
// "yyyy-MM-dd, HH:mmh", e.g. 2024-03-05, 14:07h.
std::string date_time_stamp(const LocalTime& time);
// The UTC calendar time of a count of seconds since 1970-01-01.
LocalTime utc_time_of(int64_t seconds_since_epoch);
// Reproducible pages: the UTC time that SOURCE_DATE_EPOCH names, when it is set to a number.
std::optional<LocalTime> reproducible_time();

}  // namespace tavo
