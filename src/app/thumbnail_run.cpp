// Makes the missing and outdated thumbnails of the pictures a page lists.
#include "app/thumbnail_run.h"

#include <vector>

#include "app/write_file.h"
#include "discovery/thumbnail_names.h"
#include "text/terminal_text.h"
#include "thumbs/thumbnail_freshness.h"
#include "values/file_time.h"

namespace tavo {

namespace {

constexpr std::string_view kClearLine = "\r\x1b[K";

struct Pending {
  std::string_view picture_name;
  std::string thumbnail_name;
  std::optional<int64_t> picture_time;
};

}  // namespace

ThumbnailCounts make_thumbnails(const PictureListing& pictures, bool german, Platform& platform,
                                const ThumbnailTools& tools) {
  ThumbnailHost& host = tools.host;
  ThumbnailCounts counts;
  const bool terminal = host.progress_is_terminal();
  // A terminal gets the name and the reason's first line (the only one shown, and where a library
  // may repeat the name) escaped, so that control characters cannot act on it.
  const auto failure = [&](std::string_view picture_name, std::string_view reason) {
    reason = reason.substr(0, reason.find('\n'));
    return terminal ? failure_line(german, terminal_text(picture_name), terminal_text(reason))
                    : failure_line(german, picture_name, reason);
  };
  const std::string& folder = pictures.folder();
  std::vector<ShrinkJob> jobs;
  std::vector<Pending> pending;
  const int64_t now = host.now();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string_view name = pictures.name(i);
    const auto format = thumbnail_format(name);
    if (!format) continue;
    std::string picture = folder + std::string(name);
    std::string thumbnail = thumbnail_name(name);
    const auto made = host.modified_time(folder + thumbnail);
    const auto changed = host.modified_time(picture);
    if (thumbnail_is_up_to_date(made, changed, now)) {
      ++counts.up_to_date;
      continue;
    }
    if (made && !may_replace_as_thumbnail(tools.shrinker.measure(folder + thumbnail))) {
      ++counts.failed;
      host.show_failure(failure(thumbnail, kept_reason(german)));
      continue;
    }
    jobs.push_back({std::move(picture), *format});
    pending.push_back({name, std::move(thumbnail), changed});
  }

  // A run with nothing to do does not start the picture library at all.
  if (!jobs.empty()) {
    const double start = host.seconds();
    const std::string title = progress_window_title(german);
    size_t done = 0;
    if (terminal) host.show_progress(progress_bar(0, jobs.size(), 0));
    // The user may stop the run in a progress window: no picture is started after that. done runs
    // on the thread the picture library chooses, one call at a time.
    if (host.show_share(0, jobs.size(), title, progress_window_line(german, 0, jobs.size())))
      tools.shrinker.shrink(jobs, [&](size_t job, ShrinkResult result) {
        const Pending& target = pending[job];
        const std::string path = folder + target.thumbnail_name;
        // No attribute reset: a thumbnail the user protected from writing stays as it is. A thumbnail
        // in place counts as made even when its folder could not be flushed: should a power cut take
        // it back, the next run finds it older than its picture and makes it again.
        CommitStatus status =
            result.error.empty()
                ? write_file(platform, path, false, [&](ByteSink& file) { return file.write(result.bytes); })
                : CommitStatus{{result.error}};
        if (status.in_place) status.error.clear();
        if (status.ok() && target.picture_time) {
          const auto written = host.modified_time(path);
          if (written && *written <= *target.picture_time)
            host.set_modified_time(path, later_by(*target.picture_time, kThumbnailTimeLead));
        }
        ++done;
        ++(status.ok() ? counts.made : counts.failed);
        if (!status.ok()) {
          if (terminal) host.show_progress(kClearLine);
          host.show_failure(failure(target.picture_name, status.error));
        }
        if (terminal) {
          host.show_progress(progress_bar(done, jobs.size(), host.seconds() - start));
        } else if (status.ok()) {
          host.show_progress(progress_line(done, jobs.size(), target.thumbnail_name));
        }
        return host.show_share(done, jobs.size(), title, progress_window_line(german, done, jobs.size()));
      });
    // A stop leaves no thumbnail half-made: each is written whole before the next result is taken.
    counts.stopped = jobs.size() - done;
    if (terminal) host.show_progress("\n");
  }
  return counts;
}

}  // namespace tavo
