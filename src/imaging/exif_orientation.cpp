// The orientation a camera recorded in a JPEG's EXIF block, read from the file's first bytes.
#include "imaging/exif_orientation.h"

#include <cstdint>
#include <optional>

#include "imaging/byte_range_reading.h"
#include "imaging/exif_block.h"
#include "imaging/jpeg_segments.h"
#include "imaging/tiff_structure.h"

namespace tavo {

namespace {

constexpr int kUpright = 1;
constexpr uint16_t kOrientationTag = 0x0112;

// The orientation in the first image directory (IFD0) of a TIFF structure.
int tiff_orientation(std::string_view tiff) {
  const auto structure = TiffStructure::of(tiff);
  if (!structure) return kUpright;
  const auto directory = structure->first_directory();
  if (!directory) return kUpright;
  const auto entry = structure->find(*directory, kOrientationTag);
  if (!entry || entry->type != kTiffShortType || entry->count != 1) return kUpright;
  const auto value = structure->read(entry->value_offset, 2);
  return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : kUpright;
}

}  // namespace

int jpeg_exif_orientation(std::string_view jpeg) {
  MemoryByteRange head(jpeg);
  int orientation = kUpright;
  walk_jpeg_segments(head, [&](const JpegSegment& segment) {
    if (segment.marker != kApp1Marker) return true;
    const auto payload = read_bytes(head, segment.payload_offset, segment.payload_size);
    if (!payload || !payload->starts_with(kExifHeader)) return true;
    orientation = tiff_orientation(std::string_view(*payload).substr(kExifHeader.size()));
    return false;
  });
  return orientation;
}

}  // namespace tavo
