// The roll as data in the page made by date: a heading and a count for each day, and one short record
// for each entry, which the page's script turns into the day's figures when they come near.
#pragma once

#include <cstddef>
#include <functional>

#include "page/media_entry.h"
#include "text/line_writer.h"
#include "timeline/timeline.h"

namespace tavo {

// A script that sets two arrays. tage: [heading, count] for each day in order, the undated group
// last. rolle: one string for each entry in timeline order, "KHHMMADDRESS" or "KHHMMADDRESS CLIP",
// where K is the kind (p a picture, h a HEIC or HEIF photo, v a video), HHMM the local time taken
// ("----" when undated), ADDRESS the file's source address and CLIP a Live Photo's clip's. An address
// holds only - . / 0-9 A-Z _ a-z ~ and %, so no name can end the string or the script, or start a
// comment, and a name's bytes reach the page as they are, whether UTF-8 or not. file_at(i) gives the
// i-th of count files; an entry whose input lies beyond them is left out.
void write_timeline_data(LineWriter& out, size_t count, const std::function<GalleryFile(size_t)>& file_at,
                         const Timeline& timeline, bool german);

}  // namespace tavo
