// Which file names are pictures, in which order the page lists them, and which are thumbnails.
#include "discovery/picture_patterns.h"

#include <algorithm>

namespace tavo {

namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (ascii_lower(text[i]) != lower[i]) return false;
  return true;
}

}  // namespace

std::optional<size_t> picture_pattern(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = name.substr(dot + 1);
  for (size_t i = 0; i < kPictureExtensions.size(); ++i)
    if (equals_ignoring_ascii_case(extension, kPictureExtensions[i])) return i;
  for (const std::string_view media : kPhoneMediaExtensions)
    if (equals_ignoring_ascii_case(extension, media)) return kPhoneMediaPattern;
  return std::nullopt;
}

MediaKind media_kind(std::string_view name) {
  const std::string_view extension = name.substr(std::min(name.rfind('.') + 1, name.size()));
  for (const std::string_view heif : {"heic", "heif"})
    if (equals_ignoring_ascii_case(extension, heif)) return MediaKind::heif_photo;
  for (const std::string_view video : {"mp4", "m4v", "mov", "webm"})
    if (equals_ignoring_ascii_case(extension, video)) return MediaKind::video;
  return MediaKind::picture;
}

// Only the letters t and w can differ in case here, and no character outside ASCII
// upper-cases to either of them, so an ASCII fold finds exactly the same names as a full one.
bool is_thumbnail(std::string_view name) {
  for (size_t i = 0; i + 2 < name.size(); ++i) {
    if (name[i] != '_' || name[i + 2] != '.') continue;
    const char letter = ascii_lower(name[i + 1]);
    if (letter == 't' || letter == 'w') return true;
  }
  return false;
}

}  // namespace tavo
