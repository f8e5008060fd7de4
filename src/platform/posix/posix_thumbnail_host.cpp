// The POSIX side of the thumbnail run: file times, a steady clock, the terminal or a progress window.
#include "platform/posix/posix_thumbnail_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/posix/posix_desktop.h"
#include "platform/posix/posix_progress_window.h"

namespace tavo {

std::optional<int64_t> PosixThumbnailHost::modified_time(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

double PosixThumbnailHost::seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool PosixThumbnailHost::progress_is_terminal() { return isatty(STDERR_FILENO); }

std::unique_ptr<ProgressWindow> PosixThumbnailHost::open_progress_window(std::string_view text) {
  return tavo::open_progress_window(progress_window_program(), text);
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
