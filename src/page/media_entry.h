// The lines that show one of a phone's files on the page: a HEIC or HEIF photo, a video, or a Live
// Photo, each a figure like a picture's, whose image carries the addresses the media script needs.
#pragma once

#include <string_view>

#include "discovery/picture_patterns.h"
#include "text/line_writer.h"

namespace tavo {

// One listed file as the page shows it: its name, its kind, and a Live Photo's clip (empty for none).
struct GalleryFile {
  std::string_view name;
  MediaKind kind = MediaKind::picture;
  std::string_view clip;
};

// Whether the file needs an entry of its own rather than a plain picture's.
inline bool is_media_entry(const GalleryFile& file) { return file.kind != MediaKind::picture || !file.clip.empty(); }

void write_media_entry(LineWriter& out, const GalleryFile& file);

}  // namespace tavo
