// The date and time stamps of the page, in one shape whatever the user's regional settings.
#pragma once

#include <string>

#include "values/local_time.h"

namespace tavo {

// "yyyy-MM-dd", e.g. 2024-01-31.
std::string date_stamp(const LocalTime& time);
// "yyyy-MM-dd, HH:mmh", e.g. 2024-03-05, 14:07h.
std::string date_time_stamp(const LocalTime& time);

}  // namespace tavo
