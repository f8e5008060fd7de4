// The FFmpeg module that takes a video's poster frame, loaded by the picture module at the first video.
#pragma once

#include <string>

#include "imaging/upright_pixels.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

// The module's file name; it lies beside the picture module.
inline constexpr char kFramesModuleName[] = "tavo-frames.so";

// A video's poster frame, or why there is none.
struct PosterFrame {
  PixelBuffer pixels;  // RGB, sRGB, upright, within the box; empty on failure
  std::string error;
  MissingDecoder missing = MissingDecoder::none;
};

// Takes poster frames from videos. Called from several worker threads at once, one video each.
class PosterReader {
 public:
  virtual ~PosterReader() = default;
  // The frame about kPosterSeconds into the video at path (the first of a shorter clip), or the first
  // after it that is not black; turned upright by the clip's rotation and shrunk to fit the box, never
  // enlarged. A video fails when it takes longer than kVideoTimeLimitSeconds.
  virtual PosterFrame poster(const std::string& path, PixelSize box) = 0;
};

}  // namespace tavo

// The module's one entry point: the reader, or null when it cannot start.
extern "C" tavo::PosterReader* tavo_create_poster_reader();
