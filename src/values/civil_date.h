// Dates of the proleptic Gregorian calendar as counts of days since 1970-01-01, and back.
#pragma once

#include <cstdint>

namespace tavo {

struct CivilDate {
  int year = 1970, month = 1, day = 1;  // month 1 to 12, day 1 to 31

  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date that lies that many days after 1970-01-01 (before it, when negative).
CivilDate civil_from_days(int32_t days_since_epoch);

// The number of days from 1970-01-01 to that date; the inverse of civil_from_days.
int32_t days_from_civil(CivilDate date);

// The day in which a count of seconds since 1970-01-01 00:00 falls, counted as civil_from_days counts;
// within the 5.8 million years either side of 1970 whose days fit 32 bits.
int32_t days_since_epoch_of(int64_t seconds);

// The day of the week of that day: 0 is Sunday, 6 is Saturday.
int weekday_of(int32_t days_since_epoch);

}  // namespace tavo
