// The seam of the thumbnail run: what it needs from the system and from a picture library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavo {

// The box a thumbnail fits into: twice the grid's 6em row height, so sharp on high-density
// screens, and at most four times as wide, so that a panorama stays a strip. Pictures are never
// enlarged.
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

// The picture library: decodes pictures and encodes their thumbnails.
class PictureShrinker {
 public:
  virtual ~PictureShrinker() = default;
  // Shrinks the jobs' pictures, several at a time on all cores, and calls done once for each job
  // with its index, and returns when every job is done or done answered false: then no further job
  // is started and the results of those still under way are dropped. Which thread calls done is the
  // library's choice (libvips: its worker threads; WIC: the thread that called shrink); the calls
  // never overlap, so done needs no lock of its own, and what done calls (the platform's create()
  // and the file it makes, the host's seconds(), show_progress() and show_share()) is called from
  // that thread, one call at a time.
  virtual void shrink(std::span<const ShrinkJob> jobs,
                      const std::function<bool(size_t job, ShrinkResult result)>& done) = 0;
};

// What the thumbnail run needs from the system beyond the platform and the picture library. Its
// calls come from the thread that started the run, except those named at PictureShrinker::shrink.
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
  // The share done, before the first picture and after each one, for a progress window where the
  // system shows one; answers false once the user asked to stop.
  virtual bool show_share(size_t done, size_t total) = 0;
};

// What a run is given to make thumbnails with.
struct ThumbnailTools {
  ThumbnailHost& host;
  PictureShrinker& shrinker;
};

}  // namespace tavo
