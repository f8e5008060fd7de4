// One run of the program: pick the folder, write the page and the thumbnail script, tell the user.
#pragma once

#include "platform/platform.h"

namespace tavo {

// Exit codes of a run; kFailed when the folder could not be read or the page could not be written.
enum ExitCode : int { kDone = 0, kNoPictures = 1, kFailed = 2 };

int run(Platform& platform);

}  // namespace tavo
