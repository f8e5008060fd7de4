// One run of the program: pick the folder, make the thumbnails when asked, write the page and the
// thumbnail script, tell the user.
#include "app/run.h"

#include "app/folder_files.h"
#include "app/folder_timeline.h"
#include "app/thumbnail_run.h"
#include "app/tree_run.h"
#include "discovery/picture_listing.h"
#include "folders/dialog_title.h"
#include "folders/folder_dialog_start.h"
#include "notify/notices.h"
#include "thumbs/thumbnail_texts.h"

namespace tavo {

namespace {

// How the search for the target folder ended; the target's listing is left in the PictureListing.
struct TargetSearch {
  enum class Outcome {
    pictures,
    no_pictures,
    no_pictures_and_no_dialog,  // the user could not be asked and has to name the folder
    unreadable,
  };
  Outcome outcome;
  std::string reason;  // the system's, when the folder could not be read
};

// Decides the target folder and reads it into pictures. A folder the user named is the target.
// Otherwise the start folders are tried in order; when none holds pictures the user may pick one,
// and a cancelled dialog keeps the first. The target is read again after the dialog, even when it
// was read before: the user may have put pictures there while the dialog was open. A folder that
// cannot be read ends the search with the system's reason: telling the user "no pictures" would
// hide a missing folder or a failing disk.
TargetSearch search_target(Platform& platform, const RunRequest& request, bool german, PictureListing& pictures) {
  using Outcome = TargetSearch::Outcome;
  const auto read = [&](const std::string& folder) -> TargetSearch {
    if (Status status = pictures.scan(platform, folder); !status.ok()) return {Outcome::unreadable, status.error};
    return {pictures.has_pictures() ? Outcome::pictures : Outcome::no_pictures, {}};
  };
  if (request.folder) return read(*request.folder);
  const std::vector<std::string> starts = platform.start_folders();
  for (const auto& folder : starts) {
    if (TargetSearch found = read(folder); found.outcome != Outcome::no_pictures) return found;
  }
  if (!platform.has_folder_dialog()) return {Outcome::no_pictures_and_no_dialog, {}};
  if (const auto chosen = platform.choose_folder(folder_dialog_start(platform), kFolderDialogTitle.pick(german)))
    return read(*chosen);
  if (starts.empty()) return {Outcome::no_pictures, {}};
  return read(starts.front());
}

}  // namespace

int run(Platform& platform, const RunRequest& request) {
  if (request.subfolders) return run_over_tree(platform, request);
  const bool german = platform.user_prefers_german();
  PictureListing pictures;
  const TargetSearch target = search_target(platform, request, german, pictures);
  switch (target.outcome) {
    case TargetSearch::Outcome::unreadable:
      platform.notify(Notice::error,
                      read_error_text(german, shown_folder(platform, Notice::error, pictures.folder()), target.reason));
      return kFailed;
    case TargetSearch::Outcome::no_pictures:
    case TargetSearch::Outcome::no_pictures_and_no_dialog:
      platform.notify(Notice::no_pictures,
                      no_pictures_text(german, target.outcome == TargetSearch::Outcome::no_pictures_and_no_dialog));
      return kNoPictures;
    case TargetSearch::Outcome::pictures:
      break;
  }
  const std::string& folder = pictures.folder();

  // The thumbnails come first, so that the page is opened with them. A picture whose thumbnail
  // failed was named as it failed and is shown whole on the page; the exit code speaks of the page.
  if (request.thumbnails) {
    const ThumbnailCounts thumbnails = make_thumbnails(pictures, german, platform, *request.thumbnails);
    request.thumbnails->host.show_summary(summary_line(german, request.thumbnails->decoders, thumbnails));
  }

  std::optional<Timeline> timeline;
  if (page_goes_by_date(platform, request.order, folder))
    timeline = folder_timeline(platform, pictures, german, request.progress);
  const CommitStatus page = write_folder_files(platform, pictures, german, timeline ? &*timeline : nullptr);
  if (!page.ok() && !page.in_place) {
    platform.notify(Notice::error, write_error_text(german, shown_folder(platform, Notice::error, folder), page.error));
    return kFailed;
  }

  // A page in place whose folder could not be flushed is there to use, but it is not yet safe from a
  // power cut, which the user is told instead of the usual notice.
  if (!page.ok()) {
    platform.notify(Notice::error, not_flushed_text(german, shown_folder(platform, Notice::error, folder), page.error));
    return kNotFlushed;
  }
  platform.notify(Notice::completion, completion_text(german, shown_folder(platform, Notice::completion, folder)));
  return kDone;
}

}  // namespace tavo
