// The progress window of a thumbnail run started from the POSIX desktop: zenity's progress dialog
// fed with percentages, or kdialog's progress bar driven over D-Bus.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/progress_window.h"

namespace tavo {

// What a progress window has come to: still open, stopped by the user (Cancel, or closing the
// window), or failed: its program ended before the user could answer it, or calls to it fail.
enum class WindowState { open, cancelled, failed };

// The program that failed and its exit code; nullopt when it gave no answer in time or a signal
// ended it.
struct WindowFailure {
  std::string program;
  std::optional<int> exit_code;
};

// A window that shows how far the thumbnail run is, with a Cancel button.
class ProgressWindow {
 public:
  // Closes the window if it is still open.
  virtual ~ProgressWindow() = default;
  // Shows that done of total pictures are finished, with line under the bar; at done == total the
  // window closes itself.
  virtual void show(size_t done, size_t total, std::string_view line) = 0;
  // Whether the window is still open, or what ended it before the end.
  virtual WindowState state() = 0;
  // Why it failed, once state() says so.
  const WindowFailure& failure() const { return failure_; }

 protected:
  WindowFailure failure_;
};

// The program's window with its title and first line; null when there is no such program. A window
// whose program fails to start or to open it comes failed.
std::unique_ptr<ProgressWindow> open_progress_window(ProgressProgram program, std::string_view title,
                                                     std::string_view line);

}  // namespace tavo
