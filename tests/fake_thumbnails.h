// Fakes of the thumbnail run's seam for unit tests: a host with file times, a clock and what was
// shown, and a picture library that answers from tables.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/thumbnail_platform.h"

namespace tavo {

// File times by path, a clock that moves half a second at every reading, and what was shown.
class FakeThumbnailHost : public ThumbnailHost {
 public:
  std::map<std::string, int64_t> times;
  int64_t written_time = 50;  // the time a newly written file gets
  bool terminal = false;
  double clock = 100;
  std::string progress, failures, summary;

  const std::map<std::string, std::string>* written = nullptr;  // the platform's files, when given

  std::optional<int64_t> modified_time(const std::string& path) override {
    const auto found = times.find(path);
    if (found != times.end()) return found->second;
    if (written && written->count(path)) return written_time;
    return std::nullopt;
  }
  void set_modified_time(const std::string& path, int64_t nanoseconds) override { times[path] = nanoseconds; }
  int64_t now_time = 100;  // the wall clock, on the scale of the file times
  int64_t now() override { return now_time; }
  double seconds() override { return clock += 0.5; }
  bool progress_is_terminal() override { return terminal; }
  // Failures are shown among the progress, where a console shows them, and kept on their own too.
  void show_progress(std::string_view text) override { progress.append(text); }
  void show_failure(std::string_view line) override {
    progress.append(line);
    failures.append(line);
  }
  void show_summary(std::string_view text) override { summary.append(text); }
  // Shares and window lines shown so far; the user presses Cancel once stop_after pictures are done.
  std::vector<size_t> shares;
  std::vector<std::string> window_texts;
  size_t stop_after = SIZE_MAX;
  bool show_share(size_t done, size_t, std::string_view title, std::string_view line) override {
    shares.push_back(done);
    window_texts.push_back(std::string(title) + " | " + std::string(line));
    return done < stop_after;
  }
};

// Answers the jobs last to first, so that a result given to the wrong picture shows.
class FakeShrinker : public PictureShrinker {
 public:
  std::map<std::string, std::string> unreadable;  // picture path -> reason
  std::map<std::string, MissingDecoder> lacking;  // picture path -> the decoder the system lacks for it
  std::map<std::string, PictureSize> sizes;       // what measure finds; other paths are no pictures
  std::vector<ShrinkJob> jobs;
  int calls = 0;
  std::function<void()> on_start;

  std::optional<PictureSize> measure(const std::string& path) override {
    const auto found = sizes.find(path);
    return found == sizes.end() ? std::nullopt : std::optional(found->second);
  }

  void shrink(std::span<const ShrinkJob> given, const std::function<bool(size_t, ShrinkResult)>& done) override {
    ++calls;
    if (on_start) on_start();
    jobs.assign(given.begin(), given.end());
    for (size_t job = given.size(); job-- > 0;) {
      const ShrinkJob& one = given[job];
      const auto reason = unreadable.find(one.picture);
      const auto missing = lacking.find(one.picture);
      // What was made shows in the bytes: "small PATH" for a thumbnail, "display PATH" and "poster PATH".
      const char* made = one.make == StandIn::display_copy ? "display "
                         : one.make == StandIn::poster     ? "poster "
                                                           : "small ";
      const bool going_on = missing != lacking.end()     ? done(job, {{}, "no decoder", missing->second})
                            : reason != unreadable.end() ? done(job, {{}, reason->second})
                                                         : done(job, {made + one.picture, {}});
      if (!going_on) return;
    }
  }
};

}  // namespace tavo
