// The progress window of a thumbnail run started from the POSIX desktop: zenity's progress dialog
// fed with percentages, or kdialog's progress bar driven over D-Bus.
#pragma once

#include <memory>
#include <string_view>

#include "platform/thumbnail_platform.h"
#include "session/progress_window.h"

namespace tavo {

// The program's window saying text, with a Cancel button; null when it cannot be started.
std::unique_ptr<ProgressWindow> open_progress_window(ProgressProgram program, std::string_view text);

}  // namespace tavo
