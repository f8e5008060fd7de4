// The gallery page ordered by the time each item was taken: the same head, viewer and media scripts,
// zoom layer, search and footer, with the whole roll as compact data that the page's script shows day
// by day, building each day's entries as it comes near the window and dropping them when far.
#include "page/timeline_page.h"

#include <algorithm>
#include <string>

#include "page/body.h"
#include "page/head.h"
#include "page/media_script.h"
#include "page/timeline_data.h"
#include "page/timeline_script.h"
#include "page/viewer_script.h"

namespace tavo {

namespace {

// The roll's data comes after the body's head, where the gallery page has its entries; the timeline
// script, in the head, builds the days from it once the document is parsed.
template <typename FileAt>
void write_page(LineWriter& out, size_t count, FileAt file_at, const Timeline& timeline, bool with_media, bool german,
                const std::function<LocalTime()>& clock) {
  out.bytes("\xEF\xBB\xBF");
  const std::string marker_line = "  " + std::string(kByDatePageMarker);
  const std::string_view marker[] = {marker_line};
  write_page_head(out, german, clock(), marker);
  write_viewer_script(out, german);
  if (with_media) write_media_script(out, german);
  write_timeline_script(out);
  write_body_head(out, german);
  out.line("<div id=\"rolle\"></div>");
  out.line("");
  write_timeline_data(out, count, file_at, timeline, german);
  write_footer(out, german, clock());
}

}  // namespace

void write_timeline_page(LineWriter& out, const PictureListing& pictures, const Timeline& timeline, bool german,
                         const std::function<LocalTime()>& clock) {
  const auto file_at = [&pictures](size_t i) {
    return GalleryFile{pictures.name(i), pictures.kind(i), pictures.clip(i)};
  };
  write_page(out, pictures.size(), file_at, timeline, pictures.has_media(), german, clock);
}

void write_timeline_page(LineWriter& out, std::span<const GalleryFile> files, const Timeline& timeline, bool german,
                         const std::function<LocalTime()>& clock) {
  const bool with_media = std::any_of(files.begin(), files.end(), is_media_entry);
  write_page(
      out, files.size(), [files](size_t i) { return files[i]; }, timeline, with_media, german, clock);
}

}  // namespace tavo
