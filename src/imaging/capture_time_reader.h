// The time a photo or clip was taken, read from its own bytes: EXIF and XMP in pictures, QuickTime
// metadata and the movie header in clips. Pure functions of the bytes, the same on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "values/capture_time.h"

namespace tavo {

// Random access to one file's bytes, so that a reader takes only the parts it needs (a clip's moov
// box may lie at its end).
class ByteRange {
 public:
  virtual ~ByteRange() = default;
  virtual uint64_t size() const = 0;
  // Fills into with the bytes from offset on and returns how many it read: fewer than asked only at
  // the end of the file; nullopt when the file cannot be read.
  virtual std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) = 0;
};

// The capture time the file's bytes tell, by the container its first bytes show (JPEG, PNG, WebP, or
// ISO media: HEIC, HEIF, AVIF, MP4, MOV, M4V), whatever its name says; nullopt when they
// tell none, or only a time that cannot be (zeros, month 13, the years 1904 and 1970 that empty fields
// give). Never reads more than it needs, and never fails on any bytes.
std::optional<CaptureTime> read_capture_time(ByteRange& file);

}  // namespace tavo
