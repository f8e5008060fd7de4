// Capture times from the texts that EXIF, XMP and QuickTime write them as, and the dates that cannot be.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "values/capture_time.h"

namespace tavo {

// The time of EXIF's three texts: the date and time ("2025:06:14 18:00:00"), the digits of a fraction
// of its second ("123" is 0.123 s, "5" is 0.5 s) and its offset from UTC ("+02:00"). A fraction or an
// offset that is blank or malformed is left out; nullopt when the date and time is.
std::optional<CaptureTime> exif_date_time(std::string_view date_time, std::string_view sub_second,
                                          std::string_view offset);

// The time of an ISO 8601 text as XMP and QuickTime write it: "2025-06-14T18:05:00+0200",
// "2025-06-14T18:05:00.25+02:00", "2025-06-14T16:05Z" (an instant in UTC), or without a zone (a
// local time); nullopt for a date alone and for anything malformed.
std::optional<CaptureTime> iso_date_time(std::string_view text);

// An instant in seconds since 1970 UTC, as a clip's movie header gives it; nullopt for a time that
// cannot be a capture time.
std::optional<CaptureTime> utc_instant(int64_t seconds);

}  // namespace tavo
