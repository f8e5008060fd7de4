// Makes the missing and outdated thumbnails of the pictures a page lists.
#include "app/thumbnail_run.h"

#include <vector>

#include "app/write_file.h"
#include "discovery/thumbnail_names.h"

namespace tavo {

namespace {

constexpr std::string_view kClearLine = "\r\x1b[K";

struct Pending {
  std::string_view picture_name;
  std::string thumbnail_name;
};

}  // namespace

ThumbnailCounts make_thumbnails(const PictureListing& pictures, bool german, Platform& platform,
                                const ThumbnailTools& tools) {
  ThumbnailHost& host = tools.host;
  ThumbnailCounts counts;
  const std::string& folder = pictures.folder();
  std::vector<ShrinkJob> jobs;
  std::vector<Pending> pending;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string_view name = pictures.name(i);
    const auto format = thumbnail_format(name);
    if (!format) continue;
    std::string picture = folder + std::string(name);
    std::string thumbnail = thumbnail_name(name);
    const auto made = host.modified_time(folder + thumbnail);
    const auto changed = host.modified_time(picture);
    if (made && changed && *made > *changed) {
      ++counts.up_to_date;
      continue;
    }
    jobs.push_back({std::move(picture), *format});
    pending.push_back({name, std::move(thumbnail)});
  }

  // A run with nothing to do does not start the picture library at all.
  if (!jobs.empty()) {
    const bool terminal = host.progress_is_terminal();
    const double start = host.seconds();
    size_t done = 0;
    if (terminal) host.show_progress(progress_bar(0, jobs.size(), 0));
    // The user may stop the run in a progress window: no picture is started after that. done runs
    // on the thread the picture library chooses, one call at a time.
    if (host.show_share(0, jobs.size()))
      tools.shrinker.shrink(jobs, [&](size_t job, ShrinkResult result) {
        const Pending& target = pending[job];
        // No attribute reset: a thumbnail the user protected from writing stays as it is.
        const Status status = result.error.empty()
                                  ? write_file(platform, folder + target.thumbnail_name, false,
                                               [&](ByteSink& file) { return file.write(result.bytes); })
                                  : Status{result.error};
        ++done;
        ++(status.ok() ? counts.made : counts.failed);
        const std::string failure =
            status.ok() ? std::string() : failure_line(german, target.picture_name, status.error);
        if (terminal) {
          if (!failure.empty()) host.show_progress(std::string(kClearLine) + failure);
          host.show_progress(progress_bar(done, jobs.size(), host.seconds() - start));
        } else {
          host.show_progress(failure.empty() ? progress_line(done, jobs.size(), target.thumbnail_name) : failure);
        }
        return host.show_share(done, jobs.size());
      });
    // A stop leaves no thumbnail half-made: each is written whole before the next result is taken.
    counts.stopped = jobs.size() - done;
    if (terminal) host.show_progress("\n");
  }
  return counts;
}

}  // namespace tavo
