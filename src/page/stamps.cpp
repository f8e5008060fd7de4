// The date and time stamps of the page, in one shape whatever the user's regional settings.
#include "page/stamps.h"

#include <cstdio>

namespace tavo {

std::string date_stamp(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

std::string date_time_stamp(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, ", %02d:%02dh", t.hour, t.minute);
  return date_stamp(t) + text;
}

}  // namespace tavo
