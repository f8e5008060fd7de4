// A JPEG's EXIF block and XMP packet, from its APP1 segments.
#include "imaging/jpeg_metadata.h"

#include "imaging/byte_range_reading.h"
#include "imaging/exif_block.h"
#include "imaging/jpeg_segments.h"

namespace tavo {

// Keeps the first EXIF block, its header left on, and the first XMP packet that is not empty, its
// header cut off.
PictureMetadata jpeg_metadata(ByteRange& file) {
  PictureMetadata metadata;
  walk_jpeg_segments(file, [&](const JpegSegment& segment) {
    if (segment.marker != kApp1Marker) return true;
    auto payload = read_bytes(file, segment.payload_offset, segment.payload_size);
    // A segment that cannot be read ends the whole walk, keeping what was found before it.
    if (!payload) return false;
    if (metadata.exif.empty() && payload->starts_with(kExifHeader))
      metadata.exif = std::move(*payload);
    else if (metadata.xmp.empty() && payload->starts_with(kXmpHeader))
      metadata.xmp = payload->substr(kXmpHeader.size());
    // Stops the walk once both are found.
    return metadata.exif.empty() || metadata.xmp.empty();
  });
  return metadata;
}

}  // namespace tavo
