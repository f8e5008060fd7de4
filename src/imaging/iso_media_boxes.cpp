// The boxes of ISO base media files (HEIC, HEIF, AVIF, MP4, MOV, M4V), walked by their headers.
#include "imaging/iso_media_boxes.h"

#include <algorithm>

#include "imaging/byte_order.h"
#include "imaging/byte_range_reading.h"

namespace tavo {

namespace {

// Real files have a few boxes on each level (a movie a few per track); this bounds the reads a file
// of empty boxes could ask for.
constexpr int kMaxBoxes = 4096;

}  // namespace

bool starts_iso_media(std::string_view first_bytes) {
  if (first_bytes.size() < 8) return false;
  const uint32_t type = static_cast<uint32_t>(big_endian(first_bytes.substr(4), 4));
  // ISO files open with ftyp; older QuickTime movies with the movie, its data or padding.
  for (const char* start : {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"})
    if (type == box_type(start)) return true;
  return false;
}

void walk_boxes(ByteRange& file, uint64_t begin, uint64_t end, BoxBudget& budget,
                const std::function<bool(const IsoBox&)>& visit) {
  end = std::min(end, file.size());
  uint64_t at = begin;
  while (at < end && end - at >= 8) {
    if (budget.left == 0) {
      budget.ran_out = true;
      return;
    }
    const auto header = read_bytes(file, at, 16);
    if (!header || header->size() < 8) return;
    uint64_t size = big_endian(*header, 4);
    const auto type = static_cast<uint32_t>(big_endian(std::string_view(*header).substr(4), 4));
    uint64_t header_size = 8;
    if (size == 1) {  // the size follows as 64 bits
      if (header->size() < 16) return;
      size = big_endian(std::string_view(*header).substr(8), 8);
      header_size = 16;
    } else if (size == 0) {  // the box runs to the end
      size = end - at;
    }
    if (size < header_size) return;
    size = std::min(size, end - at);
    if (size < header_size) return;
    --budget.left;
    if (!visit(IsoBox{type, at + header_size, size - header_size})) return;
    at += size;
  }
}

void walk_boxes(ByteRange& file, uint64_t begin, uint64_t end, const std::function<bool(const IsoBox&)>& visit) {
  BoxBudget budget{kMaxBoxes};
  walk_boxes(file, begin, end, budget, visit);
}

std::optional<IsoBox> find_box(ByteRange& file, uint64_t begin, uint64_t end, uint32_t type) {
  std::optional<IsoBox> found;
  walk_boxes(file, begin, end, [&](const IsoBox& box) {
    if (box.type == type) found = box;
    return !found;
  });
  return found;
}

}  // namespace tavo
