// The decisions of Tavo.exe's HEIF stand-ins and video posters, as pure functions over plain values.
#include "platform/win32/media_decisions.h"

#include <algorithm>
#include <array>

namespace tavo {

namespace {

uint32_t big_endian(std::string_view bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
         uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Media Foundation's own HRESULTs for "no decoder takes this format", spelled out here so that this
// file needs no system header.
constexpr int32_t kCodecNotFound = int32_t(0xC00D5212);        // MF_E_TOPO_CODEC_NOT_FOUND
constexpr int32_t kInvalidMediaType = int32_t(0xC00D36B4);     // MF_E_INVALIDMEDIATYPE
constexpr int32_t kTopologyUnsupported = int32_t(0xC00D5214);  // MF_E_TOPO_UNSUPPORTED

std::string fourcc_text(uint32_t code) {
  std::string text;
  for (int shift = 0; shift < 32; shift += 8) {
    const char letter = char((code >> shift) & 0xFF);
    if (letter < ' ' || letter > '~') return {};  // a format named by a GUID, not by letters
    text += letter;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

HeifBrand heif_brand(std::string_view head) {
  // The ftyp box comes first: its size, "ftyp", the major brand, a version, then compatible brands.
  if (head.size() < 16 || head.substr(4, 4) != "ftyp") return {};
  const size_t size = std::min<size_t>(big_endian(head, 0), head.size());
  static constexpr std::array<std::string_view, 10> kHeif = {"mif1", "mif2", "msf1", "heic", "heix",
                                                             "heim", "heis", "hevc", "hevx", "avif"};
  static constexpr std::array<std::string_view, 6> kHevc = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
  HeifBrand brand;
  const auto look_at = [&](std::string_view name) {
    if (std::find(kHeif.begin(), kHeif.end(), name) != kHeif.end()) brand.heif = true;
    if (std::find(kHevc.begin(), kHevc.end(), name) != kHevc.end()) brand.hevc = true;
  };
  look_at(head.substr(8, 4));
  for (size_t at = 16; at + 4 <= size; at += 4) look_at(head.substr(at, 4));
  if (!brand.heif) brand.hevc = false;
  return brand;
}

MissingDecoder missing_heif_decoder(bool heif_decoder_installed, HeifBrand brand, bool hevc_decoder_installed) {
  if (!brand.heif) return MissingDecoder::none;
  if (!heif_decoder_installed) return MissingDecoder::heif;
  if (brand.hevc && !hevc_decoder_installed) return MissingDecoder::hevc;
  return MissingDecoder::none;
}

std::string heif_failure_reason(MissingDecoder missing) {
  if (missing == MissingDecoder::heif)
    return "this system has no HEIF decoder (install the HEIF Image Extensions), so no stand-in is made";
  return "this system has no HEVC decoder (install the HEVC Video Extensions), so no stand-in is made";
}

std::string video_time_limit_reason(double seconds) {
  return "the video's decoder gave no frame within " + std::to_string(int(seconds)) + " seconds, so no poster is made";
}

std::string video_decoder_stuck_reason() {
  return "the video's decoder still hangs on earlier clips, so this one is not tried";
}

bool is_hevc_fourcc(uint32_t code) {
  return code == fourcc("HEVC") || code == fourcc("HEVS") || code == fourcc("hvc1") || code == fourcc("hev1") ||
         code == fourcc("H265") || code == fourcc("h265");
}

MissingDecoder missing_video_decoder(VideoStep step, int32_t result, uint32_t track_fourcc) {
  if (step == VideoStep::load) return MissingDecoder::video;
  // Only choosing a decoder tells that one is missing: a clip that fails later has a decoder, and a
  // file whose container cannot be read is at fault itself.
  const bool no_decoder = result == kCodecNotFound || result == kInvalidMediaType || result == kTopologyUnsupported;
  if (step == VideoStep::decode && no_decoder && is_hevc_fourcc(track_fourcc)) return MissingDecoder::hevc;
  return MissingDecoder::none;
}

std::string video_failure_reason(VideoStep step, MissingDecoder missing, uint32_t track_fourcc) {
  if (missing == MissingDecoder::video)
    return "this Windows has no Media Foundation (install the Media Feature Pack), so no poster is made";
  if (missing == MissingDecoder::hevc)
    return "this system has no HEVC decoder (install the HEVC Video Extensions), so no poster is made";
  switch (step) {
    case VideoStep::load:
    case VideoStep::open:
      return "not a video this system can read";
    case VideoStep::video_track:
      return "the file holds no video";
    case VideoStep::decode: {
      const std::string format = fourcc_text(track_fourcc);
      return format.empty() ? "this system has no decoder for the clip's video"
                            : "this system has no decoder for the clip's video (" + format + ")";
    }
    case VideoStep::read:
      break;
  }
  return "no frame could be read";
}

int orientation_of_rotation(uint32_t degrees_counter_clockwise) {
  switch (degrees_counter_clockwise) {
    case 90:
      return 6;  // stored a quarter turn anticlockwise: shown by a quarter turn clockwise
    case 180:
      return 3;
    case 270:
      return 8;
    default:
      return 1;
  }
}

bool is_black_frame(const PixelBuffer& frame) {
  if (frame.channels < 3 || frame.width <= 0 || frame.height <= 0) return true;
  // A pixel counts as lit when any colour rises clearly above video black (16 of 255); a frame with
  // lit pixels on at least one in 500 of its places shows something.
  constexpr int kLit = 40;
  const size_t pixels = size_t(frame.width) * frame.height;
  const size_t enough = std::max<size_t>(1, pixels / 500);
  size_t lit = 0;
  for (size_t at = 0; at + 2 < frame.bytes.size(); at += frame.channels) {
    if (frame.bytes[at] > kLit || frame.bytes[at + 1] > kLit || frame.bytes[at + 2] > kLit) {
      if (++lit >= enough) return false;
    }
  }
  return true;
}

bool PosterChoice::offer(PixelBuffer frame) {
  if (chosen_) return true;
  ++offered_;
  if (!is_black_frame(frame)) {
    found_ = std::move(frame);
    chosen_ = true;
  } else if (!first_) {
    first_ = std::move(frame);
  }
  if (offered_ > kLookAhead) chosen_ = true;
  return chosen_;
}

std::optional<PixelBuffer> PosterChoice::take() {
  if (found_) return std::move(found_);
  return std::move(first_);
}

Aperture shown_part(int frame_width, int frame_height, std::optional<Aperture> aperture) {
  if (aperture && aperture->x >= 0 && aperture->y >= 0 && aperture->width > 0 && aperture->height > 0 &&
      aperture->x + int64_t{aperture->width} <= frame_width && aperture->y + int64_t{aperture->height} <= frame_height)
    return *aperture;
  return {0, 0, frame_width, frame_height};
}

PixelBuffer nv12_to_bgra(const uint8_t* planes, int stride, int frame_height, const Aperture& shown) {
  PixelBuffer bgra{shown.width, shown.height, 4, {}};
  bgra.bytes.resize(size_t(shown.width) * shown.height * 4);
  const uint8_t* chroma = planes + size_t(stride) * frame_height;
  // Colour matrices in 16.16 fixed point, with luma scaled from 16-235 and chroma from 16-240.
  const bool hd = shown.height >= 720;
  const int red_v = hd ? 117489 : 104597, green_u = hd ? 13954 : 25675, green_v = hd ? 34903 : 53279,
            blue_u = hd ? 138438 : 132201;
  const auto clamp = [](int value) { return uint8_t(std::clamp(value >> 16, 0, 255)); };
  for (int y = 0; y < shown.height; ++y) {
    const int row = shown.y + y;
    const uint8_t* luma = planes + size_t(stride) * row;
    const uint8_t* uv = chroma + size_t(stride) * (row / 2);
    uint8_t* out = &bgra.bytes[size_t(y) * shown.width * 4];
    for (int x = 0; x < shown.width; ++x) {
      const int column = shown.x + x;
      const int l = (luma[column] - 16) * 76309;
      const int u = uv[column / 2 * 2] - 128, v = uv[column / 2 * 2 + 1] - 128;
      out[x * 4 + 0] = clamp(l + blue_u * u + 32768);
      out[x * 4 + 1] = clamp(l - green_u * u - green_v * v + 32768);
      out[x * 4 + 2] = clamp(l + red_v * v + 32768);
      out[x * 4 + 3] = 255;
    }
  }
  return bgra;
}

}  // namespace tavo
