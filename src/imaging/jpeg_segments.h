// The segments of a JPEG before its image data, where EXIF and XMP blocks lie.
#pragma once

#include <cstdint>
#include <functional>

#include "imaging/capture_time_reader.h"

namespace tavo {

struct JpegSegment {
  uint8_t marker;  // the byte after FF: E1 for APP1, which holds EXIF and XMP
  uint64_t payload_offset;
  size_t payload_size;  // as the segment's length says; the file may end sooner
};

// Calls visit for each segment of a JPEG before its image data, in file order, until visit returns
// false; nothing for bytes that are no JPEG. Reads only the four bytes of each segment's marker and
// length, and stops after a fixed number of steps, so a hostile file costs little.
void walk_jpeg_segments(ByteRange& file, const std::function<bool(const JpegSegment&)>& visit);

}  // namespace tavo
