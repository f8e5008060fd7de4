// The Windows side of the thumbnail run: file times, a steady clock, and progress on the console
// that started Tavo.exe or, started from Explorer, in the system's progress dialog.
#pragma once

#include <windows.h>
// windows.h first: the shell header needs its types.
#include <shlobj.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/thumbnail_platform.h"
#include "platform/win32/win32_console.h"

namespace tavo {

class Win32ThumbnailHost final : public ThumbnailHost {
 public:
  // The text of the box of failures, from the summary and the failure lines; the core's rules make
  // it, which this back end cannot include.
  using FailuresBoxText = std::function<std::string(std::string_view summary, std::span<const std::string> failures)>;
  Win32ThumbnailHost(Win32Console& console, FailuresBoxText failures_box_text)
      : console_(console), failures_box_text_(std::move(failures_box_text)) {}
  ~Win32ThumbnailHost() override;
  std::optional<int64_t> modified_time(const std::string& path) override;
  void set_modified_time(const std::string& path, int64_t nanoseconds) override;
  int64_t now() override;
  double seconds() override;
  bool progress_is_terminal() override { return console_.terminal(); }
  // Progress shows only on a standard error; with nowhere at all to write, failures are kept for a
  // box with the summary.
  void show_progress(std::string_view text) override;
  void show_failure(std::string_view line) override;
  void show_summary(std::string_view text) override;
  // Without a console, the progress dialog: opened at the start, closed when all is done or the
  // user pressed its Cancel button.
  bool show_share(size_t done, size_t total, std::string_view title, std::string_view line) override;

 private:
  void close_dialog();
  Win32Console& console_;
  const FailuresBoxText failures_box_text_;
  IProgressDialog* dialog_ = nullptr;
  bool dialog_tried_ = false;
  std::vector<std::string> failures_;
};

}  // namespace tavo
