// One run of the program: pick the folder, write the page and the thumbnail script, tell the user.
#include "app/run.h"

#include "discovery/picture_listing.h"
#include "folders/dialog_start.h"
#include "folders/dialog_title.h"
#include "notify/notices.h"
#include "page/gallery_page.h"
#include "text/line_writer.h"
#include "thumbs/thumbnail_script.h"

namespace tavo {

namespace {

// Decides the target folder and leaves its listing in pictures. The start folders are tried in
// order; when none holds pictures the user may pick one, and a cancelled dialog keeps the first.
// The target is read again after the dialog, even when it was read before: the user may have
// put pictures there while the dialog was open. A folder that cannot be read ends the search with
// the system's reason: telling the user "no pictures" would hide a missing folder or a failing disk.
// folder_must_be_named becomes true when the user would have had to name the folder, because the
// system has no dialog to ask with.
Status find_target(Platform& platform, bool german, PictureListing& pictures, bool& folder_must_be_named) {
  const std::vector<std::string> candidates = platform.start_folders();
  for (const auto& folder : candidates) {
    if (Status read = pictures.scan(platform, folder); !read.ok() || pictures.has_pictures()) return read;
  }
  if (const FolderDialog dialog = platform.folder_dialog(); dialog != FolderDialog::available) {
    folder_must_be_named = dialog == FolderDialog::unavailable;
    return {};
  }
  const auto chosen = platform.choose_folder(dialog_start(platform), kFolderDialogTitle.pick(german));
  if (!chosen && candidates.empty()) return {};
  return pictures.scan(platform, chosen ? *chosen : candidates.front());
}

std::string file_in(const std::string& folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + name.size());
  path.append(folder).append(name);
  return path;
}

template <typename WriteContent>
Status write_file(Platform& platform, const std::string& path, bool reset_attributes, WriteContent write_content) {
  CreatedFile created = platform.create(path, reset_attributes);
  if (!created.file) return created.status;
  LineWriter out(*created.file);
  write_content(out);
  if (Status written = out.finish(); !written.ok()) return written;
  return created.file->commit();
}

}  // namespace

int run(Platform& platform, const BeforePage& before_page) {
  const bool german = platform.user_prefers_german();
  PictureListing pictures;
  bool folder_must_be_named = false;
  if (const Status read = find_target(platform, german, pictures, folder_must_be_named); !read.ok()) {
    platform.notify(Notice::error, read_error_text(german, pictures.folder(), read.error));
    return kFailed;
  }
  if (!pictures.has_pictures()) {
    platform.notify(Notice::no_pictures, no_pictures_text(german, folder_must_be_named));
    return kNoPictures;
  }
  if (before_page) before_page(pictures, german);
  const std::string& folder = pictures.folder();

  const Status page = write_file(platform, file_in(folder, kGalleryPageName), true, [&](LineWriter& out) {
    write_gallery_page(out, pictures, german, [&] { return platform.now(); });
  });
  if (!page.ok()) {
    platform.notify(Notice::error, write_error_text(german, folder, page.error));
    return kFailed;
  }
  // The page is complete and usable without the script, so a failure here is not reported.
  write_file(platform, file_in(folder, kThumbnailScriptName), false, write_thumbnail_script);

  platform.notify(Notice::completion, completion_text(german, folder));
  return kDone;
}

}  // namespace tavo
