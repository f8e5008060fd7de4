// When a thumbnail on the disk still shows its picture, and when a file under a thumbnail's name may
// be replaced by a new thumbnail.
#include "thumbs/thumbnail_freshness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavo {

namespace {

constexpr int64_t kFileTimeRounding = 1'000'000'000;

// Libraries round a scaled side either way, and may take the scale from either side.
constexpr int kDisplayCopyRounding = 2;

}  // namespace

bool thumbnail_is_up_to_date(std::optional<int64_t> thumbnail_time, std::optional<int64_t> picture_time, int64_t now) {
  if (!thumbnail_time || !picture_time || *thumbnail_time <= *picture_time) return false;
  if (*thumbnail_time <= now) return true;
  int64_t lead;
  if (__builtin_sub_overflow(*thumbnail_time, *picture_time, &lead)) return false;
  return lead >= kThumbnailTimeLead - kFileTimeRounding && lead <= kThumbnailTimeLead + kFileTimeRounding;
}

bool may_replace_as_thumbnail(std::optional<PictureSize> size) {
  return !size || (size->width <= kThumbnailMaxWidth && size->height <= kThumbnailHeight);
}

bool may_replace_as_display_copy(std::optional<PictureSize> size, std::optional<PictureSize> photo) {
  if (!size) return true;
  if (!photo || photo->width <= 0 || photo->height <= 0) return false;
  const double scale = std::min(1.0, static_cast<double>(kDisplayCopyLongSide) / std::max(photo->width, photo->height));
  const long width = std::lround(photo->width * scale), height = std::lround(photo->height * scale);
  const auto near = [](long a, long b) { return std::labs(a - b) <= kDisplayCopyRounding; };
  return (near(size->width, width) && near(size->height, height)) ||
         (near(size->width, height) && near(size->height, width));
}

}  // namespace tavo
