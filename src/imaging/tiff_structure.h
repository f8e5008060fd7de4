// The TIFF structure that holds EXIF data: its byte order, its integers and the entries of its image
// directories, every offset checked against the bounds of the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo {

// One entry of an image directory: its tag, type and count, and where its value lies in the bytes.
struct TiffEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  size_t value_offset;  // in place in the entry when the value fits in four bytes, else where it points
};

inline constexpr uint16_t kTiffAsciiType = 2;
inline constexpr uint16_t kTiffShortType = 3;
inline constexpr uint16_t kTiffLongType = 4;
inline constexpr uint16_t kTiffUndefinedType = 7;

class TiffStructure {
 public:
  // The structure of the given bytes, which start with the byte-order mark "II*\0" or "MM\0*"; nullopt
  // for any other start.
  static std::optional<TiffStructure> of(std::string_view tiff);

  // The unsigned integer of size 1 to 4 bytes at offset, in the structure's byte order; nullopt past the end.
  std::optional<uint32_t> read(size_t offset, size_t size) const;
  // Where the first image directory (IFD0) lies.
  std::optional<uint32_t> first_directory() const { return read(4, 4); }
  // The entry with that tag in the directory at the given offset; nullopt where there is none, or the
  // directory runs past the end before it.
  std::optional<TiffEntry> find(uint32_t directory, uint16_t tag) const;
  // The value of an entry of one-byte units (ASCII or UNDEFINED) as text, up to its first NUL; nullopt
  // for another type or a value past the end.
  std::optional<std::string_view> text(const TiffEntry& entry) const;

 private:
  TiffStructure(std::string_view tiff, bool big_endian) : tiff_(tiff), big_endian_(big_endian) {}

  std::string_view tiff_;
  bool big_endian_;
};

}  // namespace tavo
