// The two files every run writes into a folder of pictures, and what runs share in telling of them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "discovery/picture_listing.h"
#include "platform/platform.h"
#include "text/line_writer.h"
#include "timeline/timeline.h"

namespace tavo {

// The path of a file of that name in the folder (which ends with its separator).
std::string file_in(const std::string& folder, std::string_view name);

// Fills a file with the lines that write_lines writes.
template <typename WriteLines>
std::function<Status(ByteSink&)> as_lines(WriteLines write_lines) {
  return [write_lines](ByteSink& file) {
    LineWriter out(file);
    write_lines(out);
    return out.finish();
  };
}

// Writes the gallery page of the listed pictures into their folder, then the thumbnail script, and
// returns how the page went. The page is complete and usable without the script, so a failure of
// the script is not reported. With a timeline of the listing, the page shows it, by date.
CommitStatus write_folder_files(Platform& platform, const PictureListing& pictures, bool german,
                                const Timeline* timeline = nullptr);

// The folder's name as a notice of this kind shows it: escaped where it goes to a terminal, so that
// a name with control characters cannot act on the terminal; as it is everywhere else.
std::string shown_folder(Platform& platform, Notice kind, std::string_view folder);

}  // namespace tavo
