// The whole gallery page: byte-order mark, head, viewer script, body with one entry per picture.
#include "page/gallery_page.h"

#include <algorithm>

#include "page/body.h"
#include "page/head.h"
#include "page/media_script.h"
#include "page/picture_entry.h"
#include "page/viewer_script.h"

namespace tavo {

namespace {

// file_at(i) gives the i-th of count files. The media style and script come right after the viewer
// script, whose functions they extend, and before the first entry, whose image they handle.
template <typename FileAt>
void write_page(LineWriter& out, size_t count, FileAt file_at, bool with_media, bool german,
                const std::function<LocalTime()>& clock) {
  out.bytes("\xEF\xBB\xBF");
  write_page_head(out, german, clock());
  write_viewer_script(out, german);
  if (with_media) write_media_script(out, german);
  write_body_head(out, german);
  for (size_t i = 0; i < count; ++i) {
    const GalleryFile file = file_at(i);
    if (is_media_entry(file))
      write_media_entry(out, file);
    else
      write_picture_entry(out, file.name);
  }
  write_footer(out, german, clock());
}

}  // namespace

void write_gallery_page(LineWriter& out, const PictureListing& pictures, bool german,
                        const std::function<LocalTime()>& clock) {
  const auto file_at = [&pictures](size_t i) {
    // The names lie in the order the folder listed them, so page order visits them at random; in a
    // folder of a million, waiting for each to come from memory took a fifth of the run.
    if (i + 8 < pictures.size()) __builtin_prefetch(pictures.name(i + 8).data());
    return GalleryFile{pictures.name(i), pictures.kind(i), pictures.clip(i)};
  };
  write_page(out, pictures.size(), file_at, pictures.has_media(), german, clock);
}

void write_gallery_page(LineWriter& out, std::span<const GalleryFile> files, bool german,
                        const std::function<LocalTime()>& clock) {
  const bool with_media = std::any_of(files.begin(), files.end(), is_media_entry);
  write_page(
      out, files.size(), [files](size_t i) { return files[i]; }, with_media, german, clock);
}

}  // namespace tavo
