// One run of the program: pick the folder, make the thumbnails when asked, write the page and the
// thumbnail script, tell the user.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

// Exit codes of a run; kFailed when the folder could not be read or the page could not be written.
enum ExitCode : int { kDone = 0, kNoPictures = 1, kFailed = 2 };

// What the user asked for when starting the program.
struct RunRequest {
  // The folder named when starting, as the system's absolute path (with its trailing separator). It
  // is the target and never asked for again. Without it, the platform's start folders are tried and,
  // when none holds pictures, the user is asked where the system has a folder dialog.
  std::optional<std::string> folder = std::nullopt;
  // The tools that make the target's missing and outdated thumbnails before the page is written;
  // nullopt: no thumbnails are made.
  std::optional<ThumbnailTools> thumbnails = std::nullopt;
};

int run(Platform& platform, const RunRequest& request = {});

}  // namespace tavo
