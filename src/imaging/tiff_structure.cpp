// The TIFF structure that holds EXIF data: its byte order, its integers and the entries of its image
// directories, every offset checked against the bounds of the bytes.
#include "imaging/tiff_structure.h"

#include "imaging/byte_order.h"

namespace tavo {

namespace {

constexpr size_t kEntrySize = 12;

// The size in bytes of one unit of a TIFF type; 0 for a type this reader does not know.
size_t unit_size(uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
      return 1;  // BYTE, ASCII, SBYTE, UNDEFINED
    case 3:
    case 8:
      return 2;  // SHORT, SSHORT
    case 4:
    case 9:
    case 11:
    case 13:
      return 4;  // LONG, SLONG, FLOAT, IFD
    case 5:
    case 10:
    case 12:
      return 8;  // RATIONAL, SRATIONAL, DOUBLE
    default:
      return 0;
  }
}

}  // namespace

std::optional<TiffStructure> TiffStructure::of(std::string_view tiff) {
  if (tiff.starts_with(std::string_view("II*\0", 4))) return TiffStructure(tiff, false);
  if (tiff.starts_with(std::string_view("MM\0*", 4))) return TiffStructure(tiff, true);
  return std::nullopt;
}

std::optional<uint32_t> TiffStructure::read(size_t offset, size_t size) const {
  if (offset > tiff_.size() || size > tiff_.size() - offset) return std::nullopt;
  const std::string_view bytes = tiff_.substr(offset, size);
  return static_cast<uint32_t>(big_endian_ ? big_endian(bytes, size) : little_endian(bytes, size));
}

std::optional<TiffEntry> TiffStructure::find(uint32_t directory, uint16_t tag) const {
  const auto entries = read(directory, 2);
  if (!entries) return std::nullopt;
  // Each entry: tag, type, count (2, 2, 4 bytes), then a value of up to four bytes in place or the
  // offset of a longer one. At most 65,535 entries, each read checked, so the loop is bounded.
  for (uint32_t i = 0; i < *entries; ++i) {
    const size_t entry = size_t{directory} + 2 + size_t{i} * kEntrySize;
    const auto entry_tag = read(entry, 2);
    if (!entry_tag) return std::nullopt;
    if (*entry_tag != tag) continue;
    const auto type = read(entry + 2, 2);
    const auto count = read(entry + 4, 4);
    if (!type || !count) return std::nullopt;
    const uint64_t value_size = uint64_t{unit_size(static_cast<uint16_t>(*type))} * *count;
    size_t value_offset = entry + 8;
    if (value_size > 4) {
      const auto pointed = read(entry + 8, 4);
      if (!pointed) return std::nullopt;
      value_offset = *pointed;
    }
    return TiffEntry{tag, static_cast<uint16_t>(*type), *count, value_offset};
  }
  return std::nullopt;
}

std::optional<std::string_view> TiffStructure::text(const TiffEntry& entry) const {
  if (entry.type != kTiffAsciiType && entry.type != kTiffUndefinedType) return std::nullopt;
  if (entry.value_offset > tiff_.size() || entry.count > tiff_.size() - entry.value_offset) return std::nullopt;
  const std::string_view value = tiff_.substr(entry.value_offset, entry.count);
  return value.substr(0, value.find('\0'));
}

}  // namespace tavo
