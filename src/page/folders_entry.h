// The pieces of the folders' page that carry names and numbers: one folder's link with its cover,
// a group's heading, and counts with their thousands separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The first and the last day of a page made by date, in days since 1970-01-01.
struct DaySpan {
  int32_t first = 0, last = 0;
  friend bool operator==(const DaySpan&, const DaySpan&) = default;
};

// Appends the days short, the year once where both lie in it: "14 Jun 2025", "14 Jun – 2 Jul
// 2025", "28 Dec 2024 – 2 Jan 2025" (English), "14. Juni 2025", "14. Juni – 2. Juli 2025"
// (German).
void append_day_span(std::string& out, DaySpan days, bool german);

// Appends "45,678 pictures" (English) or "45.678 Bilder" (German).
void append_count(std::string& out, size_t count, const CountWords& words, bool german);

// Writes the link to the gallery page of the folder at path (names joined by '/', empty for the top),
// shown as name, with the thumbnail of its cover picture (or the picture itself, for a drawing or
// an icon, which have none; the stand-in thumbnail for a HEIC or a video) and its count of pictures;
// for a page made by date, its first and last day under the count.
void write_folder_link(LineWriter& out, std::string_view path, std::string_view name, std::string_view cover,
                       size_t pictures, bool german, std::optional<DaySpan> days = std::nullopt);

// Writes the opening of the group of the folders in folder: a section with its heading, which is the
// path's names joined by " / ", or top_name for the top (an empty path).
void write_group_start(LineWriter& out, std::string_view folder, std::string_view top_name);
void write_group_end(LineWriter& out);

}  // namespace tavo
