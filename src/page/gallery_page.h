// The whole gallery page: byte-order mark, head, viewer script, body with one entry per picture.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "discovery/picture_listing.h"
#include "page/media_entry.h"
#include "text/line_writer.h"

namespace tavo {

inline constexpr std::string_view kGalleryPageName = "!pictures.html";

// clock is read twice: for the head's date and, after the entries, for the footer's stamp. A page
// that lists any of a phone's files (PictureListing::has_media) also carries the media style and
// script; any other page is the same as before they existed.
void write_gallery_page(LineWriter& out, const PictureListing& pictures, bool german,
                        const std::function<LocalTime()>& clock);

// The same page of files given one by one, in page order, with their kinds and clips as a listing
// would give them.
void write_gallery_page(LineWriter& out, std::span<const GalleryFile> files, bool german,
                        const std::function<LocalTime()>& clock);

}  // namespace tavo
