// One run of the program: pick the folder, write the page and the thumbnail script, tell the user.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace tavo {

// Exit codes of a run; kFailed when the folder could not be read or the page could not be written;
// kNotFlushed when the new page is in place but the folder could not be flushed to the disk.
enum ExitCode : int { kDone = 0, kNoPictures = 1, kFailed = 2, kNotFlushed = 3 };

class PictureListing;

// Work done on the target folder's pictures before the page is written, such as making thumbnails.
using BeforePage = std::function<void(const PictureListing& pictures, bool german)>;

int run(Platform& platform, const BeforePage& before_page = {});

}  // namespace tavo
