// The progress window of a thumbnail run started from the POSIX desktop: zenity's progress dialog
// fed with percentages, or kdialog's progress bar driven over D-Bus.
#pragma once

#include <cstddef>
#include <memory>

#include "session/progress_window.h"

namespace tavo {

// A window that shows how far the thumbnail run is, with a Cancel button.
class ProgressWindow {
 public:
  // Closes the window if it is still open.
  virtual ~ProgressWindow() = default;
  // Shows that done of total pictures are finished; at done == total the window closes itself.
  virtual void show(size_t done, size_t total) = 0;
  // Whether the user has closed or cancelled the window before the end.
  virtual bool cancelled() = 0;
};

// The program's window for a run of total pictures; null when it cannot be started.
std::unique_ptr<ProgressWindow> open_progress_window(ProgressProgram program, size_t total);

}  // namespace tavo
