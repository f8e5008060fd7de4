// The time a picture was taken, as its XMP packet tells it.
#pragma once

#include <optional>
#include <string_view>

#include "values/capture_time.h"

namespace tavo {

// From an XMP packet: exif:DateTimeOriginal, else photoshop:DateCreated, else xmp:CreateDate, each
// written as an attribute (xmp:CreateDate="...") or as an element (<xmp:CreateDate>...</...>); the
// first whose date can be. nullopt when none can.
std::optional<CaptureTime> xmp_date_created(std::string_view packet);

}  // namespace tavo
