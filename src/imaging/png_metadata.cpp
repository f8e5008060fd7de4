// A PNG's EXIF block and XMP packet, from its chunks before the image data.
#include "imaging/png_metadata.h"

#include <cstdint>

#include "imaging/byte_order.h"
#include "imaging/byte_range_reading.h"

namespace tavo {

namespace {

// Real files have a handful of chunks before the image data; this bounds what a hostile one costs.
constexpr int kMaxChunks = 4096;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a raw profile as ImageMagick writes it: "\n" NAME "\n" LENGTH "\n", then hex digits
// in lines; empty where it is malformed.
std::string raw_profile_bytes(std::string_view text) {
  // Skip the empty first line, the name and the length: the digits run until the text ends.
  for (int line = 0; line < 3; ++line) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  std::string bytes;
  int high = -1;
  for (const char c : text) {
    if (c == '\n' || c == ' ') continue;
    const int value = hex_value(c);
    if (value < 0) return {};
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>(high << 4 | value);
      high = -1;
    }
  }
  return bytes;
}

// Takes what a text chunk (tEXt: keyword, NUL, text) or an international text chunk (iTXt: keyword,
// NUL, compression flag and method, language, NUL, translated keyword, NUL, text) holds.
void take_text_chunk(bool international, std::string_view data, PictureMetadata& metadata) {
  const size_t keyword_end = data.find('\0');
  if (keyword_end == std::string_view::npos) return;
  const std::string_view keyword = data.substr(0, keyword_end);
  std::string_view text = data.substr(keyword_end + 1);
  if (international) {
    if (text.size() < 2 || text[0] != '\0') return;  // compressed
    text.remove_prefix(2);
    for (int field = 0; field < 2; ++field) {
      const size_t end = text.find('\0');
      if (end == std::string_view::npos) return;
      text.remove_prefix(end + 1);
    }
  }
  if (keyword == "XML:com.adobe.xmp" && metadata.xmp.empty())
    metadata.xmp = text;
  else if ((keyword == "Raw profile type exif" || keyword == "Raw profile type APP1") && metadata.exif.empty())
    metadata.exif = raw_profile_bytes(text);
}

}  // namespace

PictureMetadata png_metadata(ByteRange& file) {
  PictureMetadata metadata;
  const auto signature = read_bytes(file, 0, kPngSignature.size());
  if (!signature || *signature != kPngSignature) return metadata;
  uint64_t at = kPngSignature.size();
  // Each chunk: length (4 bytes, big-endian), type (4), data, CRC (4).
  for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
    const auto head = read_bytes(file, at, 8);
    if (!head || head->size() < 8) break;
    const uint64_t length = big_endian(*head, 4);
    const std::string_view type = std::string_view(*head).substr(4);
    if (type == "IDAT" || type == "IEND") break;
    const bool wanted = type == "eXIf" || type == "tEXt" || type == "iTXt";
    if (wanted && length <= kMaxMetadataBytes) {
      auto data = read_bytes(file, at + 8, length);
      if (!data) break;
      if (type == "eXIf") {
        if (metadata.exif.empty()) metadata.exif = std::move(*data);
      } else {
        take_text_chunk(type == "iTXt", *data, metadata);
      }
    }
    at += length + 12;
  }
  return metadata;
}

}  // namespace tavo
