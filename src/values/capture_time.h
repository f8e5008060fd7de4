// When a photo or clip was taken, as its file tells it: a wall-clock reading with or without its
// zone, or an instant in UTC.
#pragma once

#include <cstdint>

namespace tavo {

struct CaptureTime {
  enum class Kind : uint8_t {
    local,        // a wall-clock reading whose zone the file does not tell (EXIF without an offset)
    local_zoned,  // a wall-clock reading and its offset from UTC (EXIF with OffsetTimeOriginal, an iPhone clip)
    utc,          // an instant in UTC without a zone (mvhd's creation time, most Android clips)
    file_time,    // the file's modification time, an instant in UTC, where the file tells nothing
  };
  Kind kind = Kind::local;
  // For local and local_zoned: the wall-clock reading counted as if it were UTC, in seconds since
  // 1970-01-01 00:00 ("local seconds"). For utc and file_time: the instant, in seconds since 1970 UTC.
  int64_t seconds = 0;
  int16_t milliseconds = 0;    // 0 to 999, within that second
  int16_t offset_minutes = 0;  // local_zoned only: local = UTC + offset (+02:00 is 120)

  friend bool operator==(const CaptureTime&, const CaptureTime&) = default;
};

}  // namespace tavo
