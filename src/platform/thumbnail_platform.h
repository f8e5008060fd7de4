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

// The width and height a picture's header gives.
struct PictureSize {
  int width = 0, height = 0;
};

enum class ThumbnailFormat { jpeg, png, webp, avif };

// The display copy of a HEIC or HEIF photo, which the zoom layer shows: a JPEG whose long side is at
// most this many pixels.
inline constexpr int kDisplayCopyLongSide = 2560;
inline constexpr int kDisplayCopyJpegQuality = 85;

// A video's poster frame is taken this far into the clip (the first frame of a shorter one), or
// the first frame after it that is not black.
inline constexpr double kPosterSeconds = 1.0;
// A video whose decoder takes longer than this for its poster fails, so that a clip that hangs
// the decoder cannot stop the run.
inline constexpr double kVideoTimeLimitSeconds = 30.0;
// The largest video frame a poster is decoded from, in pixels, on every system: 4096 x 4096, more
// than a phone's 4K clip. One such frame takes 64 MB as 8-bit colour, and a decoder holds a few; a
// clip that declares more fails with its size as the reason.
inline constexpr int64_t kMaxVideoFramePixels = int64_t{4096} * 4096;
// The reason given for a clip whose frames have more than kMaxVideoFramePixels.
inline std::string video_too_large_reason(int width, int height) {
  return "the video's " + std::to_string(width) + "x" + std::to_string(height) + " pixels are more than a poster is taken from";
}

// What a job makes of its file.
enum class StandIn {
  thumbnail,     // the picture shrunk into the thumbnail box, in the job's format
  display_copy,  // a HEIC or HEIF photo as a JPEG of at most kDisplayCopyLongSide, never enlarged
  poster,        // a video's poster frame, upright by the clip's rotation, as a JPEG thumbnail
};

struct ShrinkJob {
  std::string picture;  // path of the picture or video, only ever read
  ThumbnailFormat format;
  StandIn make = StandIn::thumbnail;
};

// Which of the system's decoders a file needed but the system lacks (Windows: an extension from
// the Store), so that the run can say once what to install.
enum class MissingDecoder { none, heif, hevc, video };

// Where the system's decoders come from, which decides what the summary advises installing when one
// is missing: Windows' own media features and its extensions from the Store, or the shared libraries
// that the Linux program loads (libvips with libheif, FFmpeg's) from the system's packages.
enum class DecoderSource { windows, shared_libraries };

// The encoded thumbnail or stand-in: upright, sRGB, without metadata. Empty error means success.
struct ShrinkResult {
  std::string bytes;
  std::string error;
  MissingDecoder missing = MissingDecoder::none;  // set with the error where a decoder was missing
};

// The picture library: decodes pictures and encodes their thumbnails.
class PictureShrinker {
 public:
  virtual ~PictureShrinker() = default;
  // The size the picture at path has, from its header; nullopt when it is no regular file or no
  // picture the library can read. Called from the thread that started the run, before shrink.
  virtual std::optional<PictureSize> measure(const std::string& path) = 0;
  // Shrinks the jobs' pictures, several at a time on all cores, and calls done once for each job
  // with its index, and returns when every job is done or done answered false: then no further job
  // is started and the results of those still under way are dropped. Which thread calls done is the
  // library's choice (libvips: its worker threads; WIC: the thread that called shrink); the calls
  // never overlap, so done needs no lock of its own, and what done calls (the platform's create()
  // and the file it makes, the host's seconds(), modified_time(), set_modified_time(), show_progress(),
  // show_failure() and show_share()) is called from
  // that thread, one call at a time.
  virtual void shrink(std::span<const ShrinkJob> jobs,
                      const std::function<bool(size_t job, ShrinkResult result)>& done) = 0;
};

// What the thumbnail run needs from the system beyond the platform and the picture library. Its
// calls come from the thread that started the run, except those named at PictureShrinker::shrink.
class ThumbnailHost {
 public:
  virtual ~ThumbnailHost() = default;
  // The file's last modification in nanoseconds on the system's own scale; nullopt when it does
  // not exist.
  virtual std::optional<int64_t> modified_time(const std::string& path) = 0;
  // Sets the file's last modification, on the scale of modified_time; a failure is not reported,
  // as the next run then only makes that thumbnail again.
  virtual void set_modified_time(const std::string& path, int64_t nanoseconds) = 0;
  // The current time, on the scale of modified_time.
  virtual int64_t now() = 0;
  // Seconds on a clock that only moves forward.
  virtual double seconds() = 0;
  // Whether progress goes to a terminal, where a bar can be redrawn in place.
  virtual bool progress_is_terminal() = 0;
  // Writes progress as it is (standard error).
  virtual void show_progress(std::string_view text) = 0;
  // Tells of one picture that failed, in one line that ends in a line end: written as progress is
  // where progress is seen, else kept for the end of the run.
  virtual void show_failure(std::string_view line) = 0;
  // Writes the closing summary (standard output): one line, and after a run in which the system
  // lacked a decoder, a line for each to install; the text has no line end after its last line.
  virtual void show_summary(std::string_view text) = 0;
  // The share done, before the first picture and after each one, for a progress window where the
  // system shows one, with the window's title and its line in the user's language; answers false
  // once the user asked to stop.
  virtual bool show_share(size_t done, size_t total, std::string_view title, std::string_view line) = 0;
};

// What a run is given to make thumbnails with.
struct ThumbnailTools {
  ThumbnailHost& host;
  PictureShrinker& shrinker;
  DecoderSource decoders;  // where the shrinker's decoders come from
};

}  // namespace tavo
