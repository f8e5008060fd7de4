// The orientation a camera recorded in a JPEG's EXIF block, read from the file's first bytes.
#include "imaging/exif_orientation.h"

#include <cstdint>
#include <optional>

namespace tavo {

namespace {

constexpr int kUpright = 1;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr std::string_view kExifHeader{"Exif\0\0", 6};

// Unsigned integers of the TIFF structure inside the EXIF block, in its byte order; nullopt past the end.
class TiffReader {
 public:
  TiffReader(std::string_view tiff, bool big_endian) : tiff_(tiff), big_endian_(big_endian) {}

  std::optional<uint32_t> read(size_t offset, size_t size) const {
    if (offset > tiff_.size() || size > tiff_.size() - offset) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      const uint32_t byte = static_cast<uint8_t>(tiff_[offset + (big_endian_ ? i : size - 1 - i)]);
      value = value << 8 | byte;
    }
    return value;
  }

 private:
  std::string_view tiff_;
  bool big_endian_;
};

// The orientation in the first image directory (IFD0) of a TIFF structure.
int tiff_orientation(std::string_view tiff) {
  if (tiff.size() < 8) return kUpright;
  bool big_endian;
  if (tiff.starts_with("II*\0"))
    big_endian = false;
  else if (tiff.starts_with(std::string_view("MM\0*", 4)))
    big_endian = true;
  else
    return kUpright;
  const TiffReader reader(tiff, big_endian);
  const auto directory = reader.read(4, 4);
  if (!directory) return kUpright;
  const auto entries = reader.read(*directory, 2);
  if (!entries) return kUpright;
  // Each entry: tag, type, count (2, 2, 4 bytes), then a value of up to four bytes in place.
  for (uint32_t i = 0; i < *entries; ++i) {
    const size_t entry = size_t{*directory} + 2 + size_t{i} * 12;
    const auto tag = reader.read(entry, 2);
    if (!tag) return kUpright;
    if (*tag != kOrientationTag) continue;
    const auto type = reader.read(entry + 2, 2);
    const auto count = reader.read(entry + 4, 4);
    const auto value = reader.read(entry + 8, 2);
    if (!type || *type != kShortType || !count || *count != 1 || !value) return kUpright;
    return *value >= 1 && *value <= 8 ? static_cast<int>(*value) : kUpright;
  }
  return kUpright;
}

}  // namespace

int jpeg_exif_orientation(std::string_view jpeg) {
  if (!jpeg.starts_with("\xFF\xD8")) return kUpright;
  size_t at = 2;
  // Segments follow each other as FF, marker, two-byte length (which counts itself), until the image
  // data starts; EXIF is in an APP1 segment among them.
  while (at + 4 <= jpeg.size()) {
    if (static_cast<uint8_t>(jpeg[at]) != 0xFF) return kUpright;
    const uint8_t marker = static_cast<uint8_t>(jpeg[at + 1]);
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return kUpright;  // image data or end: no EXIF before it
    const size_t length = size_t{static_cast<uint8_t>(jpeg[at + 2])} << 8 | static_cast<uint8_t>(jpeg[at + 3]);
    if (length < 2) return kUpright;
    const std::string_view segment = jpeg.substr(at + 4, length - 2);
    if (marker == 0xE1 && segment.starts_with(kExifHeader)) return tiff_orientation(segment.substr(kExifHeader.size()));
    at += 2 + length;
  }
  return kUpright;
}

}  // namespace tavo
