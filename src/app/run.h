// One run of the program: pick the folder, make the thumbnails when asked, write the page and the
// thumbnail script, tell the user.
#pragma once

#include <optional>
#include <string>

#include "app/page_order.h"
#include "platform/platform.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

// Exit codes of a run; kFailed when the folder could not be read or the page could not be written;
// kNotFlushed when the new page is in place but the folder could not be flushed to the disk. A run
// over a tree ends with kSomeFolderFailed when a folder could not be read or given its page, or its
// page could not be flushed to the disk (the others have theirs), and with kStopped when the user stopped it before it
// had visited every folder.
enum ExitCode : int { kDone = 0, kNoPictures = 1, kFailed = 2, kNotFlushed = 3, kSomeFolderFailed = 4, kStopped = 5 };

// What the user asked for when starting the program.
struct RunRequest {
  // The folder named when starting, as the system's absolute path (with its trailing separator). It
  // is the target and never asked for again. Without it, the platform's start folders are tried and,
  // when none holds pictures, the user is asked where the system has a folder dialog.
  std::optional<std::string> folder = std::nullopt;
  // The tools that make the target's missing and outdated thumbnails before the page is written;
  // nullopt: no thumbnails are made.
  std::optional<ThumbnailTools> thumbnails = std::nullopt;
  // The run goes over the folder and every folder below it (see tree_run.h).
  bool subfolders = false;
  // The order of the pages: by the time each picture was taken, by name, or as each page was before
  // (see page_goes_by_date).
  PageOrder order = PageOrder::as_before;
  // Where the reading of the times taken shows its progress when it takes long; null: nowhere.
  ThumbnailHost* progress = nullptr;
};

int run(Platform& platform, const RunRequest& request = {});

}  // namespace tavo
