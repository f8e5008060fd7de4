// The whole gallery page: byte-order mark, head, viewer script, body with one entry per picture.
#pragma once

#include <functional>
#include <string_view>

#include "discovery/picture_listing.h"
#include "text/line_writer.h"

namespace tavo {

inline constexpr std::string_view kGalleryPageName = "!pictures.html";

// clock is read twice: for the head's date and, after the entries, for the footer's stamp.
void write_gallery_page(LineWriter& out, const PictureListing& pictures, bool german,
                        const std::function<LocalTime()>& clock);

}  // namespace tavo
