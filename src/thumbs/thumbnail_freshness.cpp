// When a thumbnail on the disk still shows its picture, and when a file under a thumbnail's name may
// be replaced by a new thumbnail.
#include "thumbs/thumbnail_freshness.h"

namespace tavo {

namespace {

constexpr int64_t kFileTimeRounding = 1'000'000'000;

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

}  // namespace tavo
