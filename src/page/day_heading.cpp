// The heading of one day of the page made by date, in the page's language: "Saturday, 14 June 2025",
// "Samstag, 14. Juni 2025".
#include "page/day_heading.h"

#include <array>

#include "values/civil_date.h"

namespace tavo {

namespace {

// By weekday_of: Sunday first.
constexpr std::array<TextPair, 7> kWeekdays = {{{"Sunday", "Sonntag"},
                                                {"Monday", "Montag"},
                                                {"Tuesday", "Dienstag"},
                                                {"Wednesday", "Mittwoch"},
                                                {"Thursday", "Donnerstag"},
                                                {"Friday", "Freitag"},
                                                {"Saturday", "Samstag"}}};

// Indexed by month - 1, so civil_from_days must give months 1 to 12.
constexpr std::array<TextPair, 12> kMonths = {{{"January", "Januar"},
                                               {"February", "Februar"},
                                               {"March", "M\xC3\xA4rz"},
                                               {"April", "April"},
                                               {"May", "Mai"},
                                               {"June", "Juni"},
                                               {"July", "Juli"},
                                               {"August", "August"},
                                               {"September", "September"},
                                               {"October", "Oktober"},
                                               {"November", "November"},
                                               {"December", "Dezember"}}};

}  // namespace

// For days_since_epoch 0, a Thursday, the result is "Thursday, 1 January 1970" in English and
// "Donnerstag, 1. Januar 1970" in German.
std::string day_heading(int32_t days_since_epoch, bool german) {
  const CivilDate date = civil_from_days(days_since_epoch);
  // weekday_of indexes kWeekdays directly with Sunday as 0, so it must return 0 to 6 for negative
  // days as well.
  std::string text(kWeekdays[weekday_of(days_since_epoch)].pick(german));
  // German writes the day as an ordinal with a dot, "14. ", while English uses the bare number.
  text.append(", ").append(std::to_string(date.day)).append(german ? ". " : " ");
  // The year is printed as a plain number, without padding or separators.
  text.append(kMonths[date.month - 1].pick(german)).append(" ").append(std::to_string(date.year));
  return text;
}

}  // namespace tavo
