// Makes the missing and outdated thumbnails of the pictures a page lists, of one folder or of many.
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

// The bar names the folder being made by its last this many bytes, so that it stays on one line.
constexpr size_t kFolderInBar = 40;

// The end of the folder's label that fits the bar, cut at the start of a character.
std::string bar_folder(std::string_view label) {
  if (label.size() <= kFolderInBar) return std::string(label);
  size_t from = label.size() - kFolderInBar;
  while (from < label.size() && (static_cast<unsigned char>(label[from]) & 0xC0) == 0x80) ++from;
  return "\u2026" + std::string(label.substr(from));
}

}  // namespace

ThumbnailPlan::ThumbnailPlan(bool german, Platform& platform, const ThumbnailTools& tools)
    : german_(german), platform_(platform), tools_(tools), terminal_(tools.host.progress_is_terminal()) {}

std::string ThumbnailPlan::labelled(const Folder& folder, std::string_view name) const {
  return folder.label.empty() ? std::string(name) : folder.label + "/" + std::string(name);
}

// A terminal gets the name and the reason's first line (the only one shown, and where a library
// may repeat the name) escaped, so that control characters cannot act on it.
std::string ThumbnailPlan::failure(std::string_view picture_name, std::string_view reason) const {
  reason = reason.substr(0, reason.find('\n'));
  return terminal_ ? failure_line(german_, terminal_text(picture_name), terminal_text(reason))
                   : failure_line(german_, picture_name, reason);
}

bool ThumbnailPlan::may_replace(StandIn make, const std::string& path, const std::string& picture) const {
  if (make != StandIn::display_copy) return may_replace_as_thumbnail(tools_.shrinker.measure(path));
  const auto found = tools_.shrinker.measure(path);
  return !found || may_replace_as_display_copy(found, tools_.shrinker.measure(picture));
}

void ThumbnailPlan::add(const PictureListing& pictures, const std::string& label) {
  ThumbnailHost& host = tools_.host;
  const std::string& folder = pictures.folder();
  const size_t folder_index = folders_.size();
  folders_.push_back({folder, label});
  const int64_t now = host.now();
  struct Target {
    std::string name;
    ThumbnailFormat format;
    StandIn make;
  };
  std::vector<Target> targets;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string_view name = pictures.name(i);
    targets.clear();
    switch (pictures.kind(i)) {
      case MediaKind::picture:
        if (const auto format = thumbnail_format(name))
          targets.push_back({thumbnail_name(name), *format, StandIn::thumbnail});
        break;
      case MediaKind::heif_photo:
        targets.push_back({stand_in_thumbnail_name(name), ThumbnailFormat::jpeg, StandIn::thumbnail});
        targets.push_back({display_copy_name(name), ThumbnailFormat::jpeg, StandIn::display_copy});
        break;
      case MediaKind::video:
        targets.push_back({stand_in_thumbnail_name(name), ThumbnailFormat::jpeg, StandIn::poster});
        break;
    }
    if (targets.empty()) continue;
    const std::string picture = folder + std::string(name);
    const auto changed = host.modified_time(picture);
    bool kept = false;
    size_t queued = 0;
    for (Target& target : targets) {
      const auto made = host.modified_time(folder + target.name);
      if (thumbnail_is_up_to_date(made, changed, now)) continue;
      if (made && !may_replace(target.make, folder + target.name, picture)) {
        kept = true;
        const std::string_view reason =
            target.make == StandIn::display_copy ? kept_display_copy_reason(german_) : kept_reason(german_);
        host.show_failure(failure(labelled(folders_.back(), target.name), reason));
        continue;
      }
      jobs_.push_back({picture, target.format, target.make});
      pending_.push_back({folder_index, files_.size(), std::string(name), std::move(target.name), changed});
      ++queued;
    }
    if (kept) {
      ++counts_.failed;
    } else if (queued == 0) {
      ++counts_.up_to_date;
    }
    if (queued > 0) files_.push_back({queued, kept});
  }
}

ThumbnailCounts ThumbnailPlan::make(const std::function<bool()>& stop) {
  ThumbnailHost& host = tools_.host;
  const size_t total = jobs_.size();
  // A run with nothing to do does not start the picture library at all.
  if (total == 0) return counts_;
  const double start = host.seconds();
  const std::string title = progress_window_title(german_);
  // The window's line and the bar name the folder of the picture last done, in a run over a tree.
  const auto window_line = [&](size_t done, const Folder& folder) {
    std::string line = progress_window_line(german_, done, total);
    if (!folder.label.empty()) line.append(" \u2013 ").append(folder.label);
    return line;
  };
  const auto bar = [&](size_t done, const Folder& folder) {
    const double seconds = done == 0 ? 0 : host.seconds() - start;
    if (folder.label.empty()) return progress_bar(done, total, seconds);
    return progress_bar(done, total, seconds, bar_folder(terminal_text(folder.label)));
  };
  const bool stopped_before = stop && stop();
  size_t done = 0;
  if (terminal_ && !stopped_before) host.show_progress(bar(0, folders_[pending_[0].folder]));
  // The user may stop the run in a progress window: no picture is started after that. done runs
  // on the thread the picture library chooses, one call at a time.
  if (!stopped_before && host.show_share(0, total, title, window_line(0, folders_[pending_[0].folder])))
    tools_.shrinker.shrink(jobs_, [&](size_t job, ShrinkResult result) {
      const Pending& target = pending_[job];
      const Folder& folder = folders_[target.folder];
      FileOutcome& outcome = files_[target.file];
      if (result.missing != MissingDecoder::none) counts_.note_missing(result.missing);
      const std::string path = folder.path + target.thumbnail_name;
      // No attribute reset: a thumbnail the user protected from writing stays as it is. A thumbnail
      // in place counts as made even when its folder could not be flushed: should a power cut take
      // it back, the next run finds it older than its picture and makes it again.
      CommitStatus status = result.error.empty() ? write_file(platform_, path, false,
                                                              [&](ByteSink& file) { return file.write(result.bytes); })
                                                 : CommitStatus{{result.error}};
      if (status.in_place) status.error.clear();
      if (status.ok() && target.picture_time) {
        const auto written = host.modified_time(path);
        if (written && *written <= *target.picture_time)
          host.set_modified_time(path, later_by(*target.picture_time, kThumbnailTimeLead));
      }
      ++done;
      --outcome.jobs_left;
      if (status.ok()) {
        if (outcome.jobs_left == 0 && !outcome.failed) ++counts_.made;
      } else {
        if (!outcome.failed) ++counts_.failed;
        outcome.failed = true;
        // The line names the listed file, once, however many of its stand-ins failed.
        if (!outcome.named) {
          outcome.named = true;
          if (terminal_) host.show_progress(kClearLine);
          host.show_failure(failure(labelled(folder, target.picture_name), status.error));
        }
      }
      if (terminal_) {
        host.show_progress(bar(done, folder));
      } else if (status.ok()) {
        host.show_progress(progress_line(done, total, labelled(folder, target.thumbnail_name)));
      }
      const bool go_on = host.show_share(done, total, title, window_line(done, folder));
      return go_on && !(stop && stop());
    });
  // A stop leaves no thumbnail half-made: each is written whole before the next result is taken.
  for (const FileOutcome& outcome : files_)
    if (outcome.jobs_left > 0 && !outcome.failed) ++counts_.stopped;
  if (terminal_ && !stopped_before) host.show_progress("\n");
  return counts_;
}

ThumbnailCounts make_thumbnails(const PictureListing& pictures, bool german, Platform& platform,
                                const ThumbnailTools& tools) {
  ThumbnailPlan plan(german, platform, tools);
  plan.add(pictures, {});
  return plan.make();
}

}  // namespace tavo
