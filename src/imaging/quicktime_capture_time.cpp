// The time a clip (MP4, MOV, M4V) was taken, from its movie box.
#include "imaging/quicktime_capture_time.h"

#include <string>
#include <string_view>

#include "imaging/byte_order.h"
#include "imaging/byte_range_reading.h"
#include "imaging/capture_date_text.h"
#include "imaging/picture_metadata.h"

namespace tavo {

namespace {

constexpr std::string_view kCreationDateKey = "com.apple.quicktime.creationdate";
constexpr int64_t kSeconds1904To1970 = 2082844800;
constexpr uint32_t kUtf8DataType = 1;

// The boxes inside bytes held in memory, each as its type and content.
void walk_children(std::string_view bytes, const std::function<bool(uint32_t, std::string_view)>& visit) {
  MemoryByteRange range(bytes);
  walk_boxes(range, 0, bytes.size(),
             [&](const IsoBox& box) { return visit(box.type, bytes.substr(box.content_offset, box.content_size)); });
}

// The position (from 1) of the creation date among the keys: version and flags, a count, then
// entries of size (4 bytes, counting itself), namespace (4) and name.
uint32_t creation_date_key_index(std::string_view keys) {
  if (keys.size() < 8) return 0;
  const uint64_t count = big_endian(keys.substr(4), 4);
  size_t at = 8;
  for (uint64_t index = 1; index <= count && keys.size() - at >= 8; ++index) {
    const uint64_t size = big_endian(keys.substr(at), 4);
    if (size < 8 || size > keys.size() - at) return 0;
    if (keys.substr(at + 8, size - 8) == kCreationDateKey) return static_cast<uint32_t>(index);
    at += size;
  }
  return 0;
}

// The creation date in a QuickTime metadata box: its handler, keys and item list, whose items are
// boxes typed by their key's position, each holding a data box (type, locale, value).
std::optional<CaptureTime> metadata_creation_date(std::string_view meta) {
  // In QuickTime files the metadata box has no version and flags; in ISO files it has.
  if (meta.size() >= 8 && meta.substr(4, 4) != "hdlr") meta.remove_prefix(4);
  uint32_t index = 0;
  std::optional<CaptureTime> time;
  walk_children(meta, [&](uint32_t type, std::string_view content) {
    if (type == box_type("keys")) index = creation_date_key_index(content);
    if (type != box_type("ilst") || index == 0) return true;
    walk_children(content, [&](uint32_t item, std::string_view value) {
      if (item != index) return true;
      walk_children(value, [&](uint32_t data_type, std::string_view data) {
        if (data_type == box_type("data") && data.size() >= 8 && big_endian(data, 4) == kUtf8DataType)
          time = iso_date_time(data.substr(8));
        return !time;
      });
      return false;
    });
    return false;
  });
  return time;
}

// The creation date in the metadata box at that place of the file, if it is of a size to read.
std::optional<CaptureTime> metadata_box_creation_date(ByteRange& file, const IsoBox& meta) {
  if (meta.content_size > kMaxMetadataBytes) return std::nullopt;
  const auto content = read_bytes(file, meta.content_offset, meta.content_size);
  return content ? metadata_creation_date(*content) : std::nullopt;
}

// The movie header's creation time, seconds since 1904 UTC, of 32 bits (version 0) or 64 (version 1).
std::optional<CaptureTime> movie_header_time(ByteRange& file, const IsoBox& mvhd) {
  const auto header = read_bytes(file, mvhd.content_offset, 12);
  if (!header || header->size() < 8) return std::nullopt;
  const bool long_times = (*header)[0] == 1;
  if (long_times && header->size() < 12) return std::nullopt;
  const uint64_t since_1904 = big_endian(std::string_view(*header).substr(4), long_times ? 8 : 4);
  // Beyond the year 9999, which utc_instant refuses, and so far below 2^63 that nothing overflows.
  if (since_1904 > (uint64_t{1} << 40)) return std::nullopt;
  return utc_instant(static_cast<int64_t>(since_1904) - kSeconds1904To1970);
}

}  // namespace

std::optional<CaptureTime> quicktime_capture_time(ByteRange& file, const IsoBox& moov) {
  std::optional<IsoBox> mvhd, meta, user_meta;
  walk_boxes(file, moov.content_offset, moov.content_offset + moov.content_size, [&](const IsoBox& box) {
    if (box.type == box_type("mvhd") && !mvhd) mvhd = box;
    if (box.type == box_type("meta") && !meta) meta = box;
    if (box.type == box_type("udta") && !user_meta)
      user_meta = find_box(file, box.content_offset, box.content_offset + box.content_size, box_type("meta"));
    return true;
  });
  for (const auto& box : {meta, user_meta})
    if (box)
      if (const auto time = metadata_box_creation_date(file, *box)) return time;
  return mvhd ? movie_header_time(file, *mvhd) : std::nullopt;
}

}  // namespace tavo
