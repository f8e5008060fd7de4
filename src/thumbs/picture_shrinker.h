// The seam to the picture library: decodes pictures and encodes their thumbnails.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace tavo {

// The box a thumbnail fits into: sharp at twice the grid's 6em row height, and no wider than
// four rows, so that a panorama stays a strip. Pictures are never enlarged.
inline constexpr int kThumbnailHeight = 192;
inline constexpr int kThumbnailMaxWidth = 768;
inline constexpr int kThumbnailJpegQuality = 80;

enum class ThumbnailFormat { jpeg, png, webp };

struct ShrinkJob {
  std::string picture;  // path of the picture, only ever read
  ThumbnailFormat format;
};

// The encoded thumbnail: upright, sRGB, without metadata. Empty error means success.
struct ShrinkResult {
  std::string bytes;
  std::string error;
};

class PictureShrinker {
 public:
  virtual ~PictureShrinker() = default;
  // Shrinks the jobs' pictures, several at a time on all cores, and calls done once for each job
  // with its index. The calls to done never overlap, so done needs no lock of its own.
  virtual void shrink(std::span<const ShrinkJob> jobs,
                      const std::function<void(size_t job, ShrinkResult result)>& done) = 0;
};

}  // namespace tavo
