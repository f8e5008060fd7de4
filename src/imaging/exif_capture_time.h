// The time a picture was taken, as its EXIF block tells it.
#pragma once

#include <optional>
#include <string_view>

#include "values/capture_time.h"

namespace tavo {

// From the TIFF structure of an EXIF block: DateTimeOriginal with SubSecTimeOriginal and
// OffsetTimeOriginal, else CreateDate with SubSecTimeDigitized and OffsetTimeDigitized, else
// ModifyDate with SubSecTime and OffsetTime; the first whose date can be. nullopt when none can, and
// for bytes that are no TIFF structure.
std::optional<CaptureTime> exif_capture_time(std::string_view tiff);

}  // namespace tavo
