// The picture library behind Tavo.exe's thumbnails: the Windows Imaging Component (WIC).
#pragma once

#include "platform/thumbnail_platform.h"

namespace tavo {

// Decodes with the system's codecs, shrinks with its scaler, turns the small picture upright by the
// JPEG's EXIF orientation (a HEIF photo's: the one its decoder reports) in the core's code and
// encodes with the system's encoders, which write no metadata unless given some. Where the system
// has no encoder for the format (WebP, AVIF), the picture fails with a reason that says so. A video's
// poster frame comes from Media Foundation, on a thread of its own under kVideoTimeLimitSeconds;
// while two such threads are stuck past the limit, further videos fail at once, naming the reason.
// Where the system lacks a decoder (the HEIF or HEVC extension, Media Foundation), the file fails
// with a reason that names it and ShrinkResult::missing set. Results reach done on the thread that
// called shrink.
class WicPictureShrinker final : public PictureShrinker {
 public:
  std::optional<PictureSize> measure(const std::string& path) override;
  void shrink(std::span<const ShrinkJob> jobs,
              const std::function<bool(size_t job, ShrinkResult result)>& done) override;
};

}  // namespace tavo
