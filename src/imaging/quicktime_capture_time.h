// The time a clip (MP4, MOV, M4V) was taken, from its movie box.
#pragma once

#include <optional>

#include "imaging/capture_time_reader.h"
#include "imaging/iso_media_boxes.h"
#include "values/capture_time.h"

namespace tavo {

// The metadata item com.apple.quicktime.creationdate (a local time with its zone, as phones write
// it) in the movie's metadata or its user data's metadata; else the creation time of the movie
// header (an instant in UTC). Reads the headers of the movie's boxes, the movie header and the
// metadata box, never the tracks' tables.
std::optional<CaptureTime> quicktime_capture_time(ByteRange& file, const IsoBox& moov);

}  // namespace tavo
