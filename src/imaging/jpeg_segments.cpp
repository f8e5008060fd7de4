// The segments of a JPEG before its image data, where EXIF and XMP blocks lie.
#include "imaging/jpeg_segments.h"

#include <array>

namespace tavo {

namespace {

// Real files have a few dozen segments before the image data; this bounds the reads a file of fill
// bytes or empty segments could ask for.
constexpr int kMaxSteps = 4096;

}  // namespace

void walk_jpeg_segments(ByteRange& file, const std::function<bool(const JpegSegment&)>& visit) {
  std::array<std::byte, 4> head;
  const auto start = file.read_at(0, std::span(head).first(2));
  if (!start || *start < 2 || head[0] != std::byte{0xFF} || head[1] != std::byte{0xD8}) return;
  uint64_t at = 2;
  // Segments follow each other as FF, marker, two-byte length (which counts itself), until the image
  // data starts.
  for (int step = 0; step < kMaxSteps; ++step) {
    const auto got = file.read_at(at, head);
    if (!got || *got < head.size() || head[0] != std::byte{0xFF}) return;
    const auto marker = static_cast<uint8_t>(head[1]);
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;  // image data or end
    const size_t length = size_t{static_cast<uint8_t>(head[2])} << 8 | static_cast<uint8_t>(head[3]);
    if (length < 2) return;
    if (!visit(JpegSegment{marker, at + 4, length - 2})) return;
    at += 2 + length;
  }
}

}  // namespace tavo
