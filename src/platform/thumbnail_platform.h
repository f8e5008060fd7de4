// The seam of the thumbnail run: what it needs from the system and from a picture library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
  // with its index, from the library's worker threads, and returns when every job it started is
  // done. The calls to done never overlap, so done needs no lock of its own; what done calls (the
  // platform's create() and the file it makes, the host's seconds() and show_progress(), the
  // progress window) is called from those threads, one call at a time. done answers whether to go
  // on: once it says false no further job starts, and the jobs under way still report.
  virtual void shrink(std::span<const ShrinkJob> jobs,
                      const std::function<bool(size_t job, ShrinkResult result)>& done) = 0;
};

// A window that shows how far the thumbnail run is and lets the user stop it. The run calls it
// from the shrinker's done calls, one call at a time, and opens and closes it on its own thread.
class ProgressWindow {
 public:
  // Closes the window if it is still open.
  virtual ~ProgressWindow() = default;
  // Shows that done of total pictures are finished; at done == total the window closes itself.
  virtual void show(size_t done, size_t total) = 0;
  // Whether the user has closed or cancelled the window before the end.
  virtual bool cancelled() = 0;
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
  // A window for the run's progress, where the run was started from the desktop and the session
  // can show one; null otherwise. text says what the run does.
  virtual std::unique_ptr<ProgressWindow> open_progress_window(std::string_view text) = 0;
  // Writes progress and failures as they are (standard error).
  virtual void show_progress(std::string_view text) = 0;
  // Writes the closing summary as one line (standard output).
  virtual void show_summary(std::string_view text) = 0;
};

// What a run is given to make thumbnails with.
struct ThumbnailTools {
  ThumbnailHost& host;
  PictureShrinker& shrinker;
};

}  // namespace tavo
