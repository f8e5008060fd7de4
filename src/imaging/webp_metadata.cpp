// A WebP's EXIF block and XMP packet, from its RIFF chunks.
#include "imaging/webp_metadata.h"

#include <cstdint>

#include "imaging/byte_order.h"
#include "imaging/byte_range_reading.h"

namespace tavo {

namespace {

// An animation has a chunk a frame; this bounds what a hostile file costs.
constexpr int kMaxChunks = 4096;
constexpr uint64_t kFirstChunk = 12;  // after "RIFF", the size, "WEBP"

}  // namespace

PictureMetadata webp_metadata(ByteRange& file) {
  PictureMetadata metadata;
  const auto head = read_bytes(file, 0, kFirstChunk);
  if (!head || head->size() < kFirstChunk || !head->starts_with("RIFF") || head->substr(8) != "WEBP") return metadata;
  uint64_t at = kFirstChunk;
  // Each chunk: four-letter type, size (4 bytes, little-endian), data, a pad byte to an even size.
  for (int chunk = 0; chunk < kMaxChunks && (metadata.exif.empty() || metadata.xmp.empty()); ++chunk) {
    const auto header = read_bytes(file, at, 8);
    if (!header || header->size() < 8) break;
    const uint64_t size = little_endian(std::string_view(*header).substr(4), 4);
    const std::string_view type = std::string_view(*header).substr(0, 4);
    std::string* wanted = type == "EXIF" ? &metadata.exif : type == "XMP " ? &metadata.xmp : nullptr;
    if (wanted && wanted->empty() && size <= kMaxMetadataBytes) {
      auto data = read_bytes(file, at + 8, size);
      if (!data) break;
      *wanted = std::move(*data);
    }
    at += 8 + size + (size & 1);
  }
  return metadata;
}

}  // namespace tavo
