// The POSIX side of the thumbnail run: file times, a steady clock, the terminal or a progress window.
#pragma once

#include "platform/desktop_session.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

class PosixThumbnailHost final : public ThumbnailHost {
 public:
  // window: the program that shows the progress away from a terminal, if any.
  explicit PosixThumbnailHost(ProgressProgram window) : window_(window) {}
  std::optional<int64_t> modified_time(const std::string& path) override;
  double seconds() override;
  bool progress_is_terminal() override;
  std::unique_ptr<ProgressWindow> open_progress_window(std::string_view text) override;
  void show_progress(std::string_view text) override;
  void show_summary(std::string_view text) override;

 private:
  ProgressProgram window_;
};

}  // namespace tavo
