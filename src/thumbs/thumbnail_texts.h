// What the thumbnail run tells the user: progress, failures and the closing summary.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/thumbnail_platform.h"

namespace tavo {

// Counted by the file the page lists: a HEIC or HEIF photo, which has two stand-ins, is made when
// both are, and failed when either failed.
struct ThumbnailCounts {
  size_t made = 0, up_to_date = 0, failed = 0;
  size_t stopped = 0;  // not made because the user stopped the run
  // The decoders that some file needed but the system lacks, by MissingDecoder.
  bool missing[4] = {};

  void note_missing(MissingDecoder decoder) { missing[static_cast<size_t>(decoder)] = true; }
  bool lacks(MissingDecoder decoder) const { return missing[static_cast<size_t>(decoder)]; }
};

// The one-line bar for a terminal, drawn over the previous one: carriage return, what is being done,
// the bar, the count and the rate (left out while no time has passed), the folder being made in a
// run over a tree, then clear to the end of the line.
std::string progress_bar(size_t done, size_t total, double seconds, std::string_view folder = {},
                         std::string_view what = "Thumbnails");

// The line for output that is not a terminal, one per thumbnail made.
std::string progress_line(size_t done, size_t total, std::string_view thumbnail);

// The line that names a picture that could not be made into a thumbnail, and why.
std::string failure_line(bool german, std::string_view picture, std::string_view reason);

// The summary, then for each decoder a file lacked one more line that says what to install from
// where the decoders come from, once; none where there is nothing to install.
std::string summary_line(bool german, DecoderSource decoders, const ThumbnailCounts& counts);

// The text of a box that tells the summary and the failures where no console shows them: the
// summary, then the first of the failure lines (each ends in a line end) and, when there are more
// than a box can show, how many more and how to see them all.
std::string failures_box_text(bool german, std::string_view summary, std::span<const std::string> failures);

// Why a file named like a picture's thumbnail was left as it is: it is a picture too large to be one.
std::string_view kept_reason(bool german);
// Why a file under a display copy's name was left as it is: it does not measure as this photo's
// display copy would.
std::string_view kept_display_copy_reason(bool german);

// The progress window's title, and its line under the bar: how many of the pictures are done.
std::string progress_window_title(bool german);
std::string progress_window_line(bool german, size_t done, size_t total);
// The progress window's title while the times the pictures were taken are read (--by-date); its line
// is progress_window_line's.
std::string dates_window_title(bool german);

}  // namespace tavo
