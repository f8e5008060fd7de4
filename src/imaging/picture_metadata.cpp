// A picture's EXIF block and XMP packet as its container holds them, and the capture time they tell.
#include "imaging/picture_metadata.h"

#include "imaging/exif_block.h"
#include "imaging/exif_capture_time.h"
#include "imaging/xmp_date_created.h"

namespace tavo {

std::optional<CaptureTime> capture_time_of(const PictureMetadata& metadata) {
  if (const auto time = exif_capture_time(tiff_of_exif_block(metadata.exif))) return time;
  return xmp_date_created(metadata.xmp);
}

}  // namespace tavo
