// The pieces of the folders' page that carry names and numbers: one folder's link with its cover,
// a group's heading, and counts with their thousands separators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/line_writer.h"
#include "text/text_pair.h"

namespace tavo {

// The words for one thing and for several of it.
struct CountWords {
  TextPair one;
  TextPair many;
};
inline constexpr CountWords kFolderWords = {{"folder", "Ordner"}, {"folders", "Ordner"}};
inline constexpr CountWords kPictureWords = {{"picture", "Bild"}, {"pictures", "Bilder"}};

// Appends "45,678 pictures" (English) or "45.678 Bilder" (German).
void append_count(std::string& out, size_t count, const CountWords& words, bool german);

// Writes the link to the gallery page of the folder at path (names joined by '/', empty for the top),
// shown as name, with the thumbnail of its cover picture (or the picture itself, for a drawing or
// an icon, which have none; the stand-in thumbnail for a HEIC or a video) and its count of pictures.
void write_folder_link(LineWriter& out, std::string_view path, std::string_view name, std::string_view cover,
                       size_t pictures, bool german);

// Writes the opening of the group of the folders in folder: a section with its heading, which is the
// path's names joined by " / ", or top_name for the top (an empty path).
void write_group_start(LineWriter& out, std::string_view folder, std::string_view top_name);
void write_group_end(LineWriter& out);

}  // namespace tavo
