// Dates of the proleptic Gregorian calendar as counts of days since 1970-01-01, and back.
#include "values/civil_date.h"

namespace tavo {

namespace {

// The calendar repeats every 400 years (146,097 days). Counting years from 1 March puts the leap day
// last in its year, so the day of the year gives the month by one linear formula.
constexpr int64_t kDaysPerEra = 146097;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysFrom0000_03_01To1970 = 719468;

int64_t floor_divide(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

constexpr int kThursday = 4;  // 1970-01-01

}  // namespace

// After Howard Hinnant's well-known algorithms, valid for every day count of 32 bits.
CivilDate civil_from_days(int32_t days_since_epoch) {
  const int64_t days = int64_t{days_since_epoch} + kDaysFrom0000_03_01To1970;
  const int64_t era = floor_divide(days, kDaysPerEra);
  const int64_t day_of_era = days - era * kDaysPerEra;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_index = (5 * day_of_year + 2) / 153;  // 0 is March
  CivilDate date;
  date.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int32_t days_from_civil(CivilDate date) {
  const int64_t year = int64_t{date.year} - (date.month <= 2 ? 1 : 0);
  const int64_t era = floor_divide(year, 400);
  const int64_t year_of_era = year - era * 400;
  const int64_t month_index = date.month > 2 ? date.month - 3 : date.month + 9;
  const int64_t day_of_year = (153 * month_index + 2) / 5 + date.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return static_cast<int32_t>(era * kDaysPerEra + day_of_era - kDaysFrom0000_03_01To1970);
}

int32_t days_since_epoch_of(int64_t seconds) { return static_cast<int32_t>(floor_divide(seconds, kSecondsPerDay)); }

int weekday_of(int32_t days_since_epoch) {
  const int64_t days = int64_t{days_since_epoch} + kThursday;
  return static_cast<int>(days - floor_divide(days, 7) * 7);
}

}  // namespace tavo
