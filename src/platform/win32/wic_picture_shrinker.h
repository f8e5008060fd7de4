// The picture library behind Tavo.exe's thumbnails: the Windows Imaging Component (WIC).
#pragma once

#include "platform/thumbnail_platform.h"

namespace tavo {

// Decodes with the system's codecs, shrinks with its scaler, turns the small picture upright by the
// JPEG's EXIF orientation in the core's code and encodes with the system's encoders, which write no
// metadata unless given some. Where the system has no encoder for the format (WebP), the picture
// fails with a reason that says so. Results reach done on the thread that called shrink.
class WicPictureShrinker final : public PictureShrinker {
 public:
  std::optional<PictureSize> measure(const std::string& path) override;
  void shrink(std::span<const ShrinkJob> jobs,
              const std::function<bool(size_t job, ShrinkResult result)>& done) override;
};

}  // namespace tavo
