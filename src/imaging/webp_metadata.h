// A WebP's EXIF block and XMP packet, from its RIFF chunks.
#pragma once

#include "imaging/capture_time_reader.h"
#include "imaging/picture_metadata.h"

namespace tavo {

// The EXIF and XMP chunks, which follow the image data; only the chunks' headers are read on the way.
PictureMetadata webp_metadata(ByteRange& file);

}  // namespace tavo
