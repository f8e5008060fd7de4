// When a thumbnail on the disk still shows its picture, and when a file under a thumbnail's name may
// be replaced by a new thumbnail.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/thumbnail_platform.h"

namespace tavo {

// A thumbnail is written with a time later than its picture's when the picture is dated in the future
// or at the very instant of writing, so that the next run keeps it; two seconds are the coarsest file
// time in use (FAT).
inline constexpr int64_t kThumbnailTimeLead = 2'000'000'000;

// Whether the thumbnail still shows its picture, from their file times (nullopt: no file) and the
// current time, all in nanoseconds on the same scale. A thumbnail newer than its picture is up to date;
// but one dated in the future was dated so by a run after a picture dated in the future, and counts
// only while the picture keeps that date: the thumbnail's time is then the picture's plus the lead,
// within a second, the finest step a file system may round it to. A picture edited since then is
// dated now, before its old thumbnail, yet it needs a new one.
bool thumbnail_is_up_to_date(std::optional<int64_t> thumbnail_time, std::optional<int64_t> picture_time, int64_t now);

// Whether a file under a thumbnail's name may be replaced by a new thumbnail: when it is no picture
// at all (empty, broken or half-made; size nullopt) or fits the box that every thumbnail fits, of this
// program's or of the batch file's making. Anything larger is a picture of the user's own.
bool may_replace_as_thumbnail(std::optional<PictureSize> size);

// Whether a file under a HEIC or HEIF photo's display copy's name may be replaced by a new display
// copy: when it is no picture at all, or measures as this photo's display copy does (the photo scaled
// to kDisplayCopyLongSide, never enlarged, within the rounding of either library, upright or not, as
// a header may give the size before the photo's rotation). A display copy's size follows from its
// photo's, so any other picture there, or any picture while the photo cannot be measured, is the
// user's own.
bool may_replace_as_display_copy(std::optional<PictureSize> size, std::optional<PictureSize> photo);

}  // namespace tavo
