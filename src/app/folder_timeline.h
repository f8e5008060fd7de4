// The timeline of a folder's page: the time each listed entry was taken, read from its file on a few
// threads, in the order the timeline gives.
#pragma once

#include <vector>

#include "discovery/picture_listing.h"
#include "platform/platform.h"
#include "platform/thumbnail_platform.h"
#include "timeline/timeline.h"

namespace tavo {

// The time each listed entry was taken, by its index in the listing: what its own bytes tell
// (read_capture_time; a Live Photo's photo, whose clip goes with it), else the time the file was last
// changed, else none (a file that cannot be opened). A file that is cut or holds nonsense falls back
// and never stops the run. The files are read on up to four threads through
// Platform::open_for_reading; progress, when given, is called from the calling thread only: once the
// reading has taken a second, it shows a bar on a terminal and the share done in a progress window.
// Should the user stop it there, the entries not yet read go without a time, and close the page.
std::vector<TimelineInput> read_capture_times(Platform& platform, const PictureListing& pictures, bool german,
                                              ThumbnailHost* progress);

// The listing's timeline in the computer's zone, from the times read_capture_times reads.
Timeline folder_timeline(Platform& platform, const PictureListing& pictures, bool german, ThumbnailHost* progress);

}  // namespace tavo
