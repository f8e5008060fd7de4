// Makes the missing and outdated thumbnails of the pictures a page lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "discovery/picture_listing.h"
#include "platform/platform.h"
#include "thumbs/picture_shrinker.h"
#include "thumbs/thumbnail_texts.h"

namespace tavo {

// What the thumbnail run needs from the system beyond the platform and the picture library.
class ThumbnailHost {
 public:
  virtual ~ThumbnailHost() = default;
  // The file's last modification in nanoseconds since the epoch; nullopt when it does not exist.
  virtual std::optional<int64_t> modified_time(const std::string& path) = 0;
  // Seconds on a clock that only moves forward.
  virtual double seconds() = 0;
  // Whether progress goes to a terminal, where a bar can be redrawn in place.
  virtual bool progress_is_terminal() = 0;
  // Writes progress and failures as they are (standard error).
  virtual void show_progress(std::string_view text) = 0;
  // Writes the closing summary as one line (standard output).
  virtual void show_summary(std::string_view text) = 0;
};

// A thumbnail newer than its picture is kept; every other picture that the page shows by
// thumbnail gets a new one, written beside it through the platform (a temporary file renamed
// over the old thumbnail). A picture that fails is reported and skipped.
ThumbnailCounts make_thumbnails(const PictureListing& pictures, bool german, Platform& platform, ThumbnailHost& host,
                                PictureShrinker& shrinker);

}  // namespace tavo
