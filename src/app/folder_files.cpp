// The two files every run writes into a folder of pictures, and what runs share in telling of them.
#include "app/folder_files.h"

#include "app/write_file.h"
#include "page/gallery_page.h"
#include "page/timeline_page.h"
#include "text/terminal_text.h"
#include "thumbs/thumbnail_script.h"

namespace tavo {

// The folder already ends with its separator, so the name is appended as it stands; the reserve
// makes one allocation.
std::string file_in(const std::string& folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + name.size());
  path.append(folder).append(name);
  return path;
}

CommitStatus write_folder_files(Platform& platform, const PictureListing& pictures, bool german,
                                const Timeline* timeline) {
  const std::string& folder = pictures.folder();
  // The page writers take the time of writing through this, so it comes from the platform's clock.
  const auto clock = [&] { return platform.now(); };
  const CommitStatus page =
      write_file(platform, file_in(folder, kGalleryPageName), true, as_lines([&](LineWriter& out) {
                   if (timeline)
                     write_timeline_page(out, pictures, *timeline, german, clock);
                   else
                     write_gallery_page(out, pictures, german, clock);
                 }));
  // A page that failed only after landing in place still gets its script; only a page not in place
  // returns before the script is written.
  if (!page.ok() && !page.in_place) return page;
  // The script's status is dropped, as the page works without it.
  write_file(platform, file_in(folder, kThumbnailScriptName), false, as_lines(write_thumbnail_script));
  return page;
}

std::string shown_folder(Platform& platform, Notice kind, std::string_view folder) {
  return platform.notice_on_terminal(kind) ? terminal_text(folder) : std::string(folder);
}

}  // namespace tavo
