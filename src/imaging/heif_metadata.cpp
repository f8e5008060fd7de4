// A HEIF's (HEIC, AVIF) EXIF block and XMP packet, from the items its meta box lists.
#include "imaging/heif_metadata.h"

#include <optional>
#include <string>
#include <vector>

#include "imaging/byte_order.h"
#include "imaging/byte_range_reading.h"

namespace tavo {

namespace {

constexpr size_t kFullBoxHeader = 4;  // version and flags
// A metadata item is one extent in real files; more than this many is not read.
constexpr uint64_t kMaxExtents = 64;

// Big-endian integers and NUL-ended texts taken one after the other; nullopt past the end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  // An integer of 0 (which reads as 0), 1, 2, 4 or 8 bytes.
  std::optional<uint64_t> take(size_t size) {
    if (size > bytes_.size()) return std::nullopt;
    const uint64_t value = big_endian(bytes_, size);
    bytes_.remove_prefix(size);
    return value;
  }
  bool skip(size_t size) { return take(size).has_value(); }
  std::optional<std::string_view> text() {
    const size_t end = bytes_.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view value = bytes_.substr(0, end);
    bytes_.remove_prefix(end + 1);
    return value;
  }
  std::string_view rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

// The content of the first box of that type among the boxes in bytes.
std::optional<std::string_view> child_content(std::string_view bytes, uint32_t type) {
  MemoryByteRange range(bytes);
  const auto box = find_box(range, 0, bytes.size(), type);
  if (!box) return std::nullopt;
  return bytes.substr(box->content_offset, box->content_size);
}

struct MetadataItems {
  std::optional<uint64_t> exif, xmp;  // item IDs
};

// Item information entries of version 2 and 3 (the only ones HEIF allows): ID, protection index,
// item type, name, and for a MIME item its content type.
MetadataItems metadata_items(std::string_view iinf) {
  MetadataItems items;
  Cursor header(iinf);
  const auto version = header.take(1);
  if (!version || !header.skip(3) || !header.skip(*version == 0 ? 2 : 4)) return items;
  const std::string_view entries = header.rest();
  MemoryByteRange range(entries);
  walk_boxes(range, 0, entries.size(), [&](const IsoBox& box) {
    if (box.type != box_type("infe")) return true;
    Cursor infe(entries.substr(box.content_offset, box.content_size));
    const auto infe_version = infe.take(1);
    if (!infe_version || *infe_version < 2 || !infe.skip(3)) return true;
    const auto id = infe.take(*infe_version == 2 ? 2 : 4);
    const auto type = infe.skip(2) ? infe.take(4) : std::nullopt;
    if (!id || !type) return true;
    if (*type == box_type("Exif") && !items.exif) items.exif = id;
    if (*type == box_type("mime") && !items.xmp) {
      const auto name = infe.text();
      const auto content_type = infe.text();
      if (name && content_type == "application/rdf+xml") items.xmp = id;
    }
    return !items.exif || !items.xmp;
  });
  return items;
}

// Where an item's bytes lie: in the file (construction method 0) or in the meta box's item data (1).
struct ItemLocation {
  uint64_t construction_method = 0;
  std::vector<std::pair<uint64_t, uint64_t>> extents;  // offset and length; a length of 0 runs to the end
};

// The location of one item in the item location box (versions 0, 1 and 2).
std::optional<ItemLocation> item_location(std::string_view iloc, uint64_t wanted) {
  Cursor in(iloc);
  const auto version = in.take(1);
  const auto sizes = in.skip(3) ? in.take(2) : std::nullopt;
  if (!version || *version > 2 || !sizes) return std::nullopt;
  const size_t offset_size = *sizes >> 12 & 15, length_size = *sizes >> 8 & 15, base_size = *sizes >> 4 & 15;
  const size_t index_size = *version >= 1 ? *sizes & 15 : 0;
  for (const size_t size : {offset_size, length_size, base_size, index_size})
    if (size != 0 && size != 4 && size != 8) return std::nullopt;
  const auto count = in.take(*version < 2 ? 2 : 4);
  if (!count) return std::nullopt;
  // Every item and extent takes at least one byte, so a count beyond the bytes ends at their end.
  for (uint64_t item = 0; item < *count; ++item) {
    ItemLocation location;
    const auto id = in.take(*version < 2 ? 2 : 4);
    if (!id) return std::nullopt;
    if (*version >= 1) {
      const auto method = in.take(2);
      if (!method) return std::nullopt;
      location.construction_method = *method & 15;
    }
    const auto base = in.skip(2) ? in.take(base_size) : std::nullopt;  // past the data reference
    const auto extents = in.take(2);
    if (!base || !extents || (*id == wanted && *extents > kMaxExtents)) return std::nullopt;
    for (uint64_t extent = 0; extent < *extents; ++extent) {
      const auto offset = in.skip(index_size) ? in.take(offset_size) : std::nullopt;
      const auto length = in.take(length_size);
      if (!offset || !length) return std::nullopt;
      if (*id == wanted) location.extents.emplace_back(*base + *offset, *length);
    }
    if (*id == wanted) return location;
  }
  return std::nullopt;
}

// An item's bytes, its extents one after the other, at most kMaxMetadataBytes of them.
std::string item_bytes(ByteRange& file, std::string_view meta, uint64_t id) {
  const auto iloc = child_content(meta, box_type("iloc"));
  const auto location = iloc ? item_location(*iloc, id) : std::nullopt;
  if (!location || location->construction_method > 1) return {};
  const std::string_view idat = child_content(meta, box_type("idat")).value_or(std::string_view{});
  std::string bytes;
  for (const auto& [offset, length] : location->extents) {
    const uint64_t limit = kMaxMetadataBytes - bytes.size();
    if (limit == 0) break;
    if (length > limit) return {};
    const uint64_t available = location->construction_method == 0 ? file.size() : idat.size();
    const size_t wanted = static_cast<size_t>(length != 0          ? length
                                              : offset < available ? std::min(limit, available - offset)
                                                                   : 0);
    if (location->construction_method == 0) {
      const auto part = read_bytes(file, offset, wanted);
      if (!part) return {};
      bytes += *part;
    } else if (offset < idat.size()) {
      bytes += idat.substr(offset, wanted);
    }
  }
  return bytes;
}

}  // namespace

PictureMetadata heif_metadata(ByteRange& file, const IsoBox& meta) {
  PictureMetadata metadata;
  if (meta.content_size < kFullBoxHeader || meta.content_size > kMaxMetadataBytes) return metadata;
  const auto content = read_bytes(file, meta.content_offset, meta.content_size);
  if (!content) return metadata;
  const std::string_view children = std::string_view(*content).substr(std::min(content->size(), kFullBoxHeader));
  const auto iinf = child_content(children, box_type("iinf"));
  if (!iinf) return metadata;
  const MetadataItems items = metadata_items(*iinf);
  if (items.exif) {
    // The Exif item starts with the offset of the TIFF structure from the end of that offset.
    const std::string exif = item_bytes(file, children, *items.exif);
    Cursor in(exif);
    const auto tiff_offset = in.take(4);
    if (tiff_offset && *tiff_offset <= in.rest().size()) metadata.exif = in.rest().substr(*tiff_offset);
  }
  if (items.xmp) metadata.xmp = item_bytes(file, children, *items.xmp);
  return metadata;
}

}  // namespace tavo
