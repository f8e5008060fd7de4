// A JPEG's EXIF block and XMP packet, from its APP1 segments.
#pragma once

#include "imaging/capture_time_reader.h"
#include "imaging/picture_metadata.h"

namespace tavo {

// The first EXIF block and the first XMP packet among the segments before the image data.
PictureMetadata jpeg_metadata(ByteRange& file);

}  // namespace tavo
