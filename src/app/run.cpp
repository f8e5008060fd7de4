// One run of the program: pick the folder, make the thumbnails when asked, write the page and the
// thumbnail script, tell the user.
#include "app/run.h"

#include "app/thumbnail_run.h"
#include "app/write_file.h"
#include "discovery/picture_listing.h"
#include "folders/dialog_title.h"
#include "folders/folder_dialog_start.h"
#include "notify/notices.h"
#include "page/gallery_page.h"
#include "text/line_writer.h"
#include "thumbs/thumbnail_script.h"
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

std::string file_in(const std::string& folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + name.size());
  path.append(folder).append(name);
  return path;
}

// Fills a file with the lines that write_lines writes.
template <typename WriteLines>
std::function<Status(ByteSink&)> as_lines(WriteLines write_lines) {
  return [write_lines](ByteSink& file) {
    LineWriter out(file);
    write_lines(out);
    return out.finish();
  };
}

}  // namespace

int run(Platform& platform, const RunRequest& request) {
  const bool german = platform.user_prefers_german();
  PictureListing pictures;
  const TargetSearch target = search_target(platform, request, german, pictures);
  switch (target.outcome) {
    case TargetSearch::Outcome::unreadable:
      platform.notify(Notice::error, read_error_text(german, pictures.folder(), target.reason));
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
    request.thumbnails->host.show_summary(summary_line(german, thumbnails));
  }

  const Status page = write_file(platform, file_in(folder, kGalleryPageName), true, as_lines([&](LineWriter& out) {
                                   write_gallery_page(out, pictures, german, [&] { return platform.now(); });
                                 }));
  if (!page.ok()) {
    platform.notify(Notice::error, write_error_text(german, folder, page.error));
    return kFailed;
  }
  // The page is complete and usable without the script, so a failure here is not reported.
  write_file(platform, file_in(folder, kThumbnailScriptName), false, as_lines(write_thumbnail_script));

  platform.notify(Notice::completion, completion_text(german, folder));
  return kDone;
}

}  // namespace tavo
