// The POSIX side of the thumbnail run: file times, a steady clock, the terminal or a progress window.
#pragma once

#include "platform/thumbnail_platform.h"

namespace tavo {

class PosixThumbnailHost final : public ThumbnailHost {
 public:
  std::optional<int64_t> modified_time(const std::string& path) override;
  double seconds() override;
  bool progress_is_terminal() override;
  std::unique_ptr<ProgressWindow> open_progress_window(std::string_view text) override;
  void show_progress(std::string_view text) override;
  void show_summary(std::string_view text) override;
};

}  // namespace tavo
