// The POSIX side of the thumbnail run: file times, a steady clock, the terminal.
#pragma once

#include "platform/thumbnail_platform.h"

namespace tavo {

class PosixThumbnailHost final : public ThumbnailHost {
 public:
  std::optional<int64_t> modified_time(const std::string& path) override;
  double seconds() override;
  bool progress_is_terminal() override;
  void show_progress(std::string_view text) override;
  void show_summary(std::string_view text) override;
  // A terminal shows the bar; a progress window on the desktop is not shown yet.
  bool show_share(size_t, size_t) override { return true; }
};

}  // namespace tavo
