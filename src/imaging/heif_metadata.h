// A HEIF's (HEIC, AVIF) EXIF block and XMP packet, from the items its meta box lists.
#pragma once

#include "imaging/capture_time_reader.h"
#include "imaging/iso_media_boxes.h"
#include "imaging/picture_metadata.h"

namespace tavo {

// The items the meta box's item information names Exif and application/rdf+xml, read where its item
// locations say: anywhere in the file, or in the meta box's own item data.
PictureMetadata heif_metadata(ByteRange& file, const IsoBox& meta);

}  // namespace tavo
