// The heading of one day of the page made by date, in the page's language: "Saturday, 14 June 2025",
// "Samstag, 14. Juni 2025".
#pragma once

#include <cstdint>
#include <string>

#include "text/text_pair.h"

namespace tavo {

// The heading of the entries that close the page because their files tell no time at all.
inline constexpr TextPair kUndatedHeading = {"No date", "Ohne Datum"};

// days_since_epoch counts days since 1970-01-01 (negative before it).
std::string day_heading(int32_t days_since_epoch, bool german);

}  // namespace tavo
