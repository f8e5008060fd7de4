// The timeline of a folder's page: the time each listed entry was taken, read from its file on a few
// threads, in the order the timeline gives.
#include "app/folder_timeline.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/computer_zone.h"
#include "app/folder_files.h"
#include "imaging/capture_time_reader.h"
#include "thumbs/thumbnail_texts.h"

namespace tavo {

namespace {

// On a warm cache a file's time is read in microseconds, mostly in the system's calls to open and read
// it, which a few threads overlap; from a slow disk, several reads wait at once.
constexpr unsigned kThreadsAtMost = 4;
// Fewer files a thread than this are not worth starting it for.
constexpr size_t kFilesAThread = 256;
// A reading shorter than this shows no progress at all; then the progress is shown this often.
constexpr double kQuietSeconds = 1.0;
constexpr double kProgressEverySeconds = 0.25;
// The calling thread looks at the clock once every so many files.
constexpr size_t kFilesBetweenClockLooks = 32;

std::optional<CaptureTime> capture_time_of(Platform& platform, const std::string& path) {
  const std::unique_ptr<InputFile> file = platform.open_for_reading(path);
  if (!file) return std::nullopt;
  if (const std::optional<CaptureTime> taken = read_capture_time(*file)) return taken;
  const std::optional<int64_t> modified = file->modified_milliseconds();
  if (!modified) return std::nullopt;
  // Floor division, as a time before 1970 is negative.
  const int64_t seconds = *modified / 1000 - (*modified % 1000 < 0 ? 1 : 0);
  return CaptureTime{CaptureTime::Kind::file_time, seconds, static_cast<int16_t>(*modified - seconds * 1000), 0};
}

// Progress of the reading, shown from the calling thread once it has taken kQuietSeconds.
class ReadingProgress {
 public:
  ReadingProgress(ThumbnailHost* host, bool german, size_t total)
      : host_(host), german_(german), total_(total), start_(host ? host->seconds() : 0) {}

  // Shows how many are done, where it is time to; false once the user asked to stop.
  bool show(size_t done) {
    if (!host_) return true;
    const double now = host_->seconds();
    if (now - start_ < kQuietSeconds || now - shown_at_ < kProgressEverySeconds) return true;
    shown_at_ = now;
    if (!shown_) terminal_ = host_->progress_is_terminal();
    shown_ = true;
    if (terminal_) host_->show_progress(progress_bar(done, total_, now - start_, {}, "Dates"));
    return host_->show_share(done, total_, dates_window_title(german_), progress_window_line(german_, done, total_));
  }

  // Closes the bar and the window, where they were shown.
  void finish(size_t done) {
    if (!shown_) return;
    if (terminal_) host_->show_progress(progress_bar(done, total_, host_->seconds() - start_, {}, "Dates") + "\n");
    if (done < total_) done = total_;  // a window closes when all is done
    host_->show_share(done, total_, dates_window_title(german_), progress_window_line(german_, done, total_));
  }

 private:
  ThumbnailHost* host_;
  bool german_;
  size_t total_;
  double start_, shown_at_ = 0;
  bool shown_ = false, terminal_ = false;
};

}  // namespace

std::vector<TimelineInput> read_capture_times(Platform& platform, const PictureListing& pictures, bool german,
                                              ThumbnailHost* progress) {
  const size_t total = pictures.size();
  std::vector<TimelineInput> times(total);
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  // Each entry is written by the one thread that took its index.
  const auto read_next = [&] {
    const size_t i = next.fetch_add(1, std::memory_order_relaxed);
    if (i >= total) return false;
    times[i].time = capture_time_of(platform, file_in(pictures.folder(), pictures.name(i)));
    return true;
  };
  const size_t wanted = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kThreadsAtMost);
  const size_t helpers_count = std::min(wanted, total / kFilesAThread + 1) - 1;
  std::vector<std::thread> helpers;
  for (size_t i = 0; i < helpers_count; ++i)
    helpers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed) && read_next()) {
      }
    });
  ReadingProgress shown(progress, german, total);
  for (size_t count = 1; read_next(); ++count) {
    if (count % kFilesBetweenClockLooks == 0 && !shown.show(std::min(next.load(), total))) {
      stop = true;
      break;
    }
  }
  for (std::thread& helper : helpers) helper.join();
  shown.finish(std::min(next.load(), total));
  return times;
}

Timeline folder_timeline(Platform& platform, const PictureListing& pictures, bool german, ThumbnailHost* progress) {
  const std::vector<TimelineInput> times = read_capture_times(platform, pictures, german, progress);
  ComputerZone zone(platform);
  return order_timeline(times, zone);
}

}  // namespace tavo
