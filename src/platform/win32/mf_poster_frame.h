// A video's poster frame read through Media Foundation, which Tavo.exe loads only when a video needs it.
#pragma once

#include <optional>
#include <string>

#include "imaging/upright_pixels.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

// One decoded frame as 8-bit BGRA as stored in the clip, with the EXIF orientation that shows it
// upright; or the reason there is none.
struct PosterFrame {
  std::optional<PixelBuffer> frame;
  int orientation = 1;
  std::string error;
  MissingDecoder missing = MissingDecoder::none;
};

// The frame kPosterSeconds into the clip at path (the first of a shorter clip), or the first after it
// that is not black. Blocks for as long as the system's decoder takes: call it under a time limit.
// Starts COM and Media Foundation on the calling thread for the call.
PosterFrame read_poster_frame(const std::string& path);

// Whether the system has a decoder for HEVC video, which HEIC photos need as well as HEVC clips.
// Starts COM on the calling thread if it has not.
bool hevc_decoder_installed();

}  // namespace tavo
