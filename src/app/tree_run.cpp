// A run over a tree of folders: the gallery page of every folder that holds pictures, their
// thumbnails when asked, and the page of the folders at the top.
#include "app/tree_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/folder_files.h"
#include "app/folder_timeline.h"
#include "app/thumbnail_run.h"
#include "app/write_file.h"
#include "discovery/name_order.h"
#include "discovery/picture_listing.h"
#include "discovery/walked_folders.h"
#include "folders/dialog_title.h"
#include "folders/folder_dialog_start.h"
#include "notify/notices.h"
#include "page/folders_page.h"

namespace tavo {

namespace {

// As many failed folders as a box shows on a small screen; a terminal gets them all.
constexpr size_t kFailuresInABox = 20;

// A folder on the current path of the walk, with the subfolders still to visit, the next last.
struct Level {
  std::string path;   // as the system names it, with its trailing separator
  std::string label;  // below the top, names joined by '/'; empty for the top
  std::vector<std::string> subfolders;
};

// The subfolders in the gallery page's name order, reversed so that the next is taken from the end.
void order_for_visiting(std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) {
    std::string key;
    append_order_key(key, name);
    keyed.emplace_back(std::move(key), std::move(name));
  }
  std::sort(keyed.begin(), keyed.end(), std::greater<>());
  names.clear();
  for (auto& [key, name] : keyed) names.push_back(std::move(name));
}

// The top folder's own name: the last name of its path. A root has none (/ would give nothing, C:\ a
// bare drive letter), so its name is its path, as a file manager shows it.
std::string_view own_name(std::string_view folder) {
  std::string_view name = folder.substr(0, folder.size() - 1);  // without the trailing separator
  const size_t separator = name.find_last_of(std::string_view("/\\", 2));
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  return name.empty() || name.ends_with(':') ? folder : name;
}

// The first and the last local day of a timeline; none when no entry has a time. Days follow the
// instants, and a zone further west may put a later instant on an earlier day, so all are looked at.
std::optional<DaySpan> day_span(const Timeline& timeline) {
  std::optional<DaySpan> span;
  for (const TimelineDay& day : timeline.days) {
    if (day.undated) continue;
    if (!span) span = DaySpan{day.days_since_epoch, day.days_since_epoch};
    span->first = std::min(span->first, day.days_since_epoch);
    span->last = std::max(span->last, day.days_since_epoch);
  }
  return span;
}

// Where the top of the tree comes from, or why there is none.
struct TopSearch {
  std::optional<std::string> top;
  bool no_dialog = false;  // without a top: the user could not be asked, rather than cancelled
};

// The current folder is the top only at a terminal, where the user started the run in it: from the
// desktop's menu the current folder is wherever the entry says (Path=/), and walking it would write
// into the whole file system. Otherwise the user picks the top, and without a folder dialog has to
// name it on the command line.
TopSearch top_folder(Platform& platform, const RunRequest& request, bool german) {
  if (request.folder) return {request.folder};
  const std::vector<std::string> starts = platform.start_folders();
  if (!starts.empty() && platform.notice_on_terminal(Notice::completion)) return {starts.front()};
  if (!platform.has_folder_dialog()) return {std::nullopt, true};
  return {platform.choose_folder(folder_dialog_start(platform), kFolderDialogTitle.pick(german))};
}

class TreeRun {
 public:
  TreeRun(Platform& platform, const RunRequest& request, bool german)
      : platform_(platform), request_(request), german_(german) {
    if (request.thumbnails) plan_.emplace(german, platform, *request.thumbnails);
  }

  int run(const std::string& top) {
    platform_.take_stop_requests();
    if (Status read = visit(top, {}); !read.ok()) {
      platform_.notify(Notice::error,
                       read_error_text(german_, shown_folder(platform_, Notice::error, top), read.error));
      return kFailed;
    }
    while (!path_.empty()) {
      Level& level = path_.back();
      if (level.subfolders.empty()) {
        path_.pop_back();
        continue;
      }
      if (platform_.stop_requested()) {
        stopped_ = true;
        break;
      }
      const std::string name = std::move(level.subfolders.back());
      level.subfolders.pop_back();
      const std::string path = level.path + name + top.back();
      if (Status read = visit(path, level.label.empty() ? name : level.label + "/" + name); !read.ok())
        fail(path, FolderFailure::not_read, read.error);
    }
    path_.clear();
    listing_ = PictureListing();

    if (plan_) {
      const ThumbnailCounts counts = plan_->make([this] { return platform_.stop_requested(); });
      request_.thumbnails->host.show_summary(summary_line(german_, request_.thumbnails->decoders, counts));
    }
    return finish(top);
  }

 private:
  // Reads one folder, writes its two files when it holds pictures, plans its thumbnails, and puts it
  // on the path with its subfolders.
  Status visit(const std::string& path, std::string label) {
    std::vector<std::string> subfolders, lossy;
    Status read = listing_.scan(platform_, path, [&](const DirEntry& entry) {
      if (is_walked_folder(entry)) (entry.name_is_lossy ? lossy : subfolders).emplace_back(entry.name);
    });
    if (!read.ok()) return read;
    // Its path would open another folder, or none: it is named as failed instead.
    for (const std::string& name : lossy)
      fail(path + name + path.back(), FolderFailure::not_read, lossy_name_reason(german_));
    ++folders_done_;
    if (listing_.has_pictures()) {
      // A page in place whose folder could not be flushed is there to use, and the folders' page
      // leads to it; but, as the run over that folder alone does, the user is told it is not yet safe
      // from a power cut.
      std::optional<Timeline> timeline;
      if (page_goes_by_date(platform_, request_.order, path))
        timeline = folder_timeline(platform_, listing_, german_, request_.progress);
      const CommitStatus page = write_folder_files(platform_, listing_, german_, timeline ? &*timeline : nullptr);
      if (!page.ok()) fail(path, page.in_place ? FolderFailure::not_flushed : FolderFailure::not_written, page.error);
      if (page.ok() || page.in_place) {
        pictures_ += listing_.size();
        // The cover is the page's first entry: the first taken, on a page by date.
        const size_t first = timeline && !timeline->entries.empty() ? timeline->entries.front().input : 0;
        entries_.push_back({label, listing_.size(), listing_.size() ? std::string(listing_.name(first)) : std::string(),
                            timeline ? day_span(*timeline) : std::nullopt});
        if (plan_) plan_->add(listing_, label);
      }
    }
    order_for_visiting(subfolders);
    path_.push_back({path, std::move(label), std::move(subfolders)});
    return {};
  }

  void fail(const std::string& folder, FolderFailure failure, std::string_view reason) {
    failures_.push_back(folder_failure_line(german_, shown_folder(platform_, Notice::error, folder), failure, reason));
  }

  int finish(const std::string& top) {
    if (entries_.empty() && failures_.empty() && !stopped_) {
      platform_.notify(Notice::no_pictures, no_pictures_text(german_, false));
      return kNoPictures;
    }
    TreeOutcome outcome;
    outcome.pages = entries_.size();
    outcome.pictures = pictures_;
    if (stopped_) outcome.stopped_after = folders_done_;
    outcome.failures = failures_;
    const auto failures_shown = [&](Notice kind) {
      return platform_.notice_on_terminal(kind) ? failures_.size() : kFailuresInABox;
    };
    // Without a page to lead to, an old folders' page stays as it is.
    CommitStatus page;
    if (!entries_.empty()) {
      page = write_file(platform_, file_in(top, kFoldersPageName), true, as_lines([&](LineWriter& out) {
                          write_folders_page(out, own_name(top), entries_, german_, [&] { return platform_.now(); });
                        }));
      if (!page.ok() && !page.in_place) {
        // The folders that failed are told as well: this is the run's only notice.
        outcome.failures_shown = failures_shown(Notice::error);
        platform_.notify(Notice::error, folders_page_error_text(german_, shown_folder(platform_, Notice::error, top),
                                                                page.error, outcome));
        return kFailed;
      }
    }
    if (!page.ok()) outcome.folders_page_not_flushed = page.error;
    const Notice kind = failures_.empty() && page.ok() ? Notice::completion : Notice::error;
    outcome.failures_shown = failures_shown(kind);
    platform_.notify(kind, folders_completion_text(german_, shown_folder(platform_, kind, top), outcome));
    if (!failures_.empty()) return kSomeFolderFailed;
    if (stopped_) return kStopped;
    return page.ok() ? kDone : kNotFlushed;
  }

  Platform& platform_;
  const RunRequest& request_;
  const bool german_;
  std::optional<ThumbnailPlan> plan_;
  PictureListing listing_;
  std::vector<Level> path_;
  std::vector<FolderPageEntry> entries_;
  std::vector<std::string> failures_;
  size_t folders_done_ = 0, pictures_ = 0;
  bool stopped_ = false;
};

}  // namespace

int run_over_tree(Platform& platform, const RunRequest& request) {
  const bool german = platform.user_prefers_german();
  const TopSearch search = top_folder(platform, request, german);
  if (!search.top) {
    platform.notify(Notice::no_pictures, no_pictures_text(german, search.no_dialog));
    return kNoPictures;
  }
  return TreeRun(platform, request, german).run(*search.top);
}

}  // namespace tavo
