// Calendar dates as day counts: known dates and weekdays, and every day of a wide span in turn.
#include "values/civil_date.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(CivilDate, KnownDatesAndTheirWeekdays) {
  struct Case {
    CivilDate date;
    int32_t days;
    int weekday;  // 0 is Sunday
  };
  const Case cases[] = {
      {{1970, 1, 1}, 0, 4},      {{1969, 12, 31}, -1, 3},    {{2000, 2, 29}, 11016, 2},    {{2000, 3, 1}, 11017, 3},
      {{2025, 6, 14}, 20253, 6}, {{2024, 3, 31}, 19813, 0},  {{1900, 3, 1}, -25508, 4},    {{1600, 2, 29}, -135081, 2},
      {{0, 1, 1}, -719528, 6},   {{-1, 12, 31}, -719529, 5}, {{9999, 12, 31}, 2932896, 5}, {{1601, 1, 1}, -134774, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(days_from_civil(c.date), c.days) << c.date.year << '-' << c.date.month << '-' << c.date.day;
    EXPECT_EQ(civil_from_days(c.days), c.date) << c.days;
    EXPECT_EQ(weekday_of(c.days), c.weekday) << c.days;
  }
}

TEST(CivilDate, SecondsFallInTheDayThatHoldsThem) {
  const struct {
    int64_t seconds;
    int32_t days;
  } cases[] = {{0, 0}, {86399, 0}, {86400, 1}, {-1, -1}, {-86400, -1}, {-86401, -2}, {1749859200, 20253}};
  for (const auto& c : cases) EXPECT_EQ(days_since_epoch_of(c.seconds), c.days) << c.seconds;
}

// Walking day by day from 1599 to 2401 with an own month-length rule checks every leap rule (4, 100,
// 400 years) and both directions of the conversion on every day.
TEST(CivilDate, EveryDayFollowsTheOneBefore) {
  const auto days_in_month = [](int year, int month) {
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kLengths[month - 1];
  };
  CivilDate expected{1599, 1, 1};
  const int32_t first = days_from_civil(expected);
  int weekday = weekday_of(first);
  for (int32_t days = first; expected.year < 2402; ++days) {
    ASSERT_EQ(civil_from_days(days), expected) << days;
    ASSERT_EQ(days_from_civil(expected), days);
    ASSERT_EQ(weekday_of(days), weekday) << days;
    weekday = (weekday + 1) % 7;
    if (++expected.day > days_in_month(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

}  // namespace
}  // namespace tavo
