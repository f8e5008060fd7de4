// The decisions of Tavo.exe's HEIF stand-ins and video posters, as pure functions over plain values,
// so that the cases no Wine reaches (a missing Store extension, a turned clip, a black first frame)
// are tested with made-up values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/upright_pixels.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

// What a file's ISO base media "ftyp" box says of it: a HEIF still image, and whether its pictures
// are HEVC-coded (HEIC), which Windows decodes only with the HEVC Video Extensions.
struct HeifBrand {
  bool heif = false;
  bool hevc = false;
};
// Reads the brands from the file's first bytes; a file that is no HEIF gives {false, false}.
HeifBrand heif_brand(std::string_view head);

// What a HEIF photo that could not be decoded lacked: the HEIF Image Extensions where the system has
// no HEIF decoder, else the HEVC Video Extensions where the photo is HEVC-coded and the system has no
// HEVC decoder, else nothing (the file itself is at fault).
MissingDecoder missing_heif_decoder(bool heif_decoder_installed, HeifBrand brand, bool hevc_decoder_installed);

// The reason given for a HEIF photo whose decoder is missing, naming the extension to install.
std::string heif_failure_reason(MissingDecoder missing);

// The step of reading a poster frame that failed.
enum class VideoStep {
  load,         // Media Foundation itself (absent from "N" editions of Windows)
  open,         // the container (MP4, MOV, WebM)
  video_track,  // the file's video track
  decode,       // a decoder from the track's format to pixels
  read,         // seeking and reading a frame
};
// Which decoder a failed step lacked: Media Foundation, or the HEVC decoder for an HEVC track (the
// track's format as its four-character code, as Media Foundation names it); nothing for a broken file.
MissingDecoder missing_video_decoder(VideoStep step, int32_t result, uint32_t track_fourcc);

// The reason given for a failed step, in words a user can act on.
std::string video_failure_reason(VideoStep step, MissingDecoder missing, uint32_t track_fourcc);

// The reason given for a clip whose decoder did not hand out a frame within the limit.
std::string video_time_limit_reason(double seconds);

// The reason given for a clip not tried while the decoder still hangs on earlier clips.
std::string video_decoder_stuck_reason();

// The EXIF orientation (see turned_upright) that shows a frame upright, from Media Foundation's
// rotation of the video: the degrees counter-clockwise by which the stored frames are turned. A
// value other than 0, 90, 180 or 270 leaves the frame as stored.
int orientation_of_rotation(uint32_t degrees_counter_clockwise);

// Whether a frame (8-bit BGRA or BGR) shows nothing: a fade-in or a lens cap. A night scene with a few
// lights is not black.
bool is_black_frame(const PixelBuffer& frame);

// Picks the poster among the frames read from kPosterSeconds on: the first that is not black, or
// the first of all when every frame within the look-ahead is black (a dark clip keeps a poster).
class PosterChoice {
 public:
  // Frames looked at after the first before a black first frame is taken after all.
  static constexpr int kLookAhead = 50;
  // Takes the next frame; true once the choice is made and no more frames are wanted.
  bool offer(PixelBuffer frame);
  // Whether the choice is made.
  bool chosen() const { return chosen_; }
  // The chosen frame, or the first frame when the clip ended before the choice was made; nullopt
  // when no frame was offered.
  std::optional<PixelBuffer> take();

 private:
  std::optional<PixelBuffer> first_;
  std::optional<PixelBuffer> found_;
  int offered_ = 0;
  bool chosen_ = false;
};

// The part of a decoded frame that is shown: decoders pad frames to whole blocks (1080 lines become
// 1088) and name the shown part as an aperture, which lies within the frame or is ignored.
struct Aperture {
  int x = 0, y = 0, width = 0, height = 0;
};
Aperture shown_part(int frame_width, int frame_height, std::optional<Aperture> aperture);

// An NV12 frame (a plane of luma, then one of interleaved blue and red differences at half the size
// in both directions, both `stride` bytes a row) as 8-bit BGRA, cut to the shown part. HD frames use
// the BT.709 colours, smaller ones BT.601, as video is made; the values use video's range (16-235).
PixelBuffer nv12_to_bgra(const uint8_t* planes, int stride, int frame_height, const Aperture& shown);

// Four-character codes of the video formats in messages and decisions ('HEVC' and its spellings).
constexpr uint32_t fourcc(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
         uint32_t(uint8_t(code[3])) << 24;
}
bool is_hevc_fourcc(uint32_t code);

}  // namespace tavo
