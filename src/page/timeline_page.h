// The gallery page ordered by the time each item was taken: the same head, viewer and media scripts,
// zoom layer, search and footer, with the whole roll as compact data that the page's script shows day
// by day, building each day's entries as it comes near the window and dropping them when far.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "discovery/picture_listing.h"
#include "page/media_entry.h"
#include "text/line_writer.h"
#include "timeline/timeline.h"

namespace tavo {

// A line of the head, within the page's first 4096 bytes, by which a later run tells a page made by date.
inline constexpr std::string_view kByDatePageMarker = R"(<meta name="order" content="by-date">)";

// Each entry's input indexes the listing. clock is read twice, as for the gallery page: for the head's
// date and for the footer's stamp.
void write_timeline_page(LineWriter& out, const PictureListing& pictures, const Timeline& timeline, bool german,
                         const std::function<LocalTime()>& clock);

// The same page of files given one by one, each entry's input indexing files.
void write_timeline_page(LineWriter& out, std::span<const GalleryFile> files, const Timeline& timeline, bool german,
                         const std::function<LocalTime()>& clock);

}  // namespace tavo
