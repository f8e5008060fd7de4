// The POSIX side of the thumbnail run: file times, a steady clock, the terminal or a progress window.
#include "platform/posix/posix_thumbnail_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/posix/posix_desktop.h"
#include "platform/posix/posix_folders.h"
#include "session/progress_window.h"
#include "values/file_time.h"

namespace tavo {

std::optional<int64_t> PosixThumbnailHost::modified_time(const std::string& path) {
  // Through a descriptor, so that a path of any length works.
  const FileDescriptor file = open_file(path, O_PATH | O_CLOEXEC);
  struct stat info;
  if (!file || fstat(file.get(), &info) != 0) return std::nullopt;
  return nanoseconds_from_posix({info.st_mtim.tv_sec, info.st_mtim.tv_nsec});
}

void PosixThumbnailHost::set_modified_time(const std::string& path, int64_t nanoseconds) {
  const FileDescriptor file = open_file(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file) return;
  const PosixFileTime time = posix_from_nanoseconds(nanoseconds);
  const timespec times[2] = {{0, UTIME_OMIT}, {time.seconds, time.nanoseconds}};
  futimens(file.get(), times);
}

int64_t PosixThumbnailHost::now() {
  timespec time;
  clock_gettime(CLOCK_REALTIME, &time);
  return nanoseconds_from_posix({time.tv_sec, time.tv_nsec});
}

double PosixThumbnailHost::seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool PosixThumbnailHost::progress_is_terminal() { return isatty(STDERR_FILENO); }

bool PosixThumbnailHost::show_share(size_t done, size_t total, std::string_view title, std::string_view line) {
  if (!window_tried_) {
    window_tried_ = true;
    window_ = open_progress_window(progress_window_program(), title, line);
  }
  if (!window_) return true;
  window_->show(done, total, line);
  const WindowState state = window_->state();
  // A window that failed was never the user's answer: the run goes on without it, and says once why.
  if (state == WindowState::failed && done < total) {
    const WindowFailure& failure = window_->failure();
    show_progress(no_progress_window_line(german_, failure.program, failure.exit_code));
  }
  if (state != WindowState::open || done == total) window_.reset();
  // A series that ran to its end lets the next one (the times read, then the thumbnails) open its own.
  if (state == WindowState::open && done == total) window_tried_ = false;
  return state != WindowState::cancelled;
}

void PosixThumbnailHost::show_progress(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PosixThumbnailHost::show_failure(std::string_view line) { show_progress(line); }

void PosixThumbnailHost::show_summary(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace tavo
