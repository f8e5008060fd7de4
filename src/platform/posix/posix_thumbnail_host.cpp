// The POSIX side of the thumbnail run: file times, a steady clock, the terminal or a progress window.
#include "platform/posix/posix_thumbnail_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/posix/posix_desktop.h"
#include "platform/posix/posix_folders.h"

namespace tavo {

std::optional<int64_t> PosixThumbnailHost::modified_time(const std::string& path) {
  // Through a descriptor, so that a path of any length works.
  const FileDescriptor file = open_file(path, O_PATH | O_CLOEXEC);
  struct stat info;
  if (!file || fstat(file.get(), &info) != 0) return std::nullopt;
  return int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

double PosixThumbnailHost::seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool PosixThumbnailHost::progress_is_terminal() { return isatty(STDERR_FILENO); }

bool PosixThumbnailHost::show_share(size_t done, size_t total) {
  if (!window_tried_) {
    window_tried_ = true;
    window_ = open_progress_window(progress_window_program(), total);
  }
  if (!window_) return true;
  window_->show(done, total);
  const bool cancelled = window_->cancelled();
  if (cancelled || done == total) window_.reset();
  return !cancelled;
}

void PosixThumbnailHost::show_progress(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void PosixThumbnailHost::show_summary(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace tavo
