// The progress window of a thumbnail run started from the POSIX desktop: zenity's progress dialog
// fed with percentages, or kdialog's progress bar driven over D-Bus.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "session/progress_window.h"

namespace tavo {

// A window that shows how far the thumbnail run is, with a Cancel button.
class ProgressWindow {
 public:
  // Closes the window if it is still open.
  virtual ~ProgressWindow() = default;
  // Shows that done of total pictures are finished, with line under the bar; at done == total the
  // window closes itself.
  virtual void show(size_t done, size_t total, std::string_view line) = 0;
  // Whether the user has closed or cancelled the window before the end.
  virtual bool cancelled() = 0;
};

// The program's window with its title and first line; null when it cannot be started.
std::unique_ptr<ProgressWindow> open_progress_window(ProgressProgram program, std::string_view title,
                                                     std::string_view line);

}  // namespace tavo
