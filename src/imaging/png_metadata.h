// A PNG's EXIF block and XMP packet, from its chunks before the image data.
#pragma once

#include "imaging/capture_time_reader.h"
#include "imaging/picture_metadata.h"

namespace tavo {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// EXIF from an eXIf chunk or, as older writers store it, hex digits in a text chunk "Raw profile type
// exif" (or APP1); XMP from an uncompressed international text chunk "XML:com.adobe.xmp". Only the
// chunks before the first image data are read: the writers put metadata there, and a large PNG
// has thousands of image data chunks after it. Compressed text chunks are not read.
PictureMetadata png_metadata(ByteRange& file);

}  // namespace tavo
