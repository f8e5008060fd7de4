// The POSIX side of the thumbnail run: file times, a steady clock, the terminal or a progress window.
#pragma once

#include <memory>

#include "platform/posix/posix_progress_window.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

class PosixThumbnailHost final : public ThumbnailHost {
 public:
  // german: the language of what it says itself (why no progress window shows).
  explicit PosixThumbnailHost(bool german) : german_(german) {}
  std::optional<int64_t> modified_time(const std::string& path) override;
  void set_modified_time(const std::string& path, int64_t nanoseconds) override;
  int64_t now() override;
  double seconds() override;
  bool progress_is_terminal() override;
  void show_progress(std::string_view text) override;
  void show_failure(std::string_view line) override;
  void show_summary(std::string_view text) override;
  // Started from the desktop, a progress window: opened at the start, closed when all is done or
  // the user pressed its Cancel button or closed it; one that fails is left behind and the run goes
  // on. At a terminal the bar shows the progress.
  bool show_share(size_t done, size_t total, std::string_view title, std::string_view line) override;

 private:
  std::unique_ptr<ProgressWindow> window_;
  bool window_tried_ = false;
  bool german_;
};

}  // namespace tavo
