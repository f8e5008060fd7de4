// A picture's EXIF block and XMP packet as its container holds them, and the capture time they tell.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "values/capture_time.h"

namespace tavo {

// Real EXIF blocks and XMP packets are a few kilobytes to a few hundred; a claim of more is not read.
inline constexpr size_t kMaxMetadataBytes = size_t{1} << 20;

struct PictureMetadata {
  std::string exif;  // the TIFF structure, with or without the EXIF header before it; empty where none
  std::string xmp;   // the XMP packet; empty where none
};

// EXIF's date, else XMP's.
std::optional<CaptureTime> capture_time_of(const PictureMetadata& metadata);

}  // namespace tavo
