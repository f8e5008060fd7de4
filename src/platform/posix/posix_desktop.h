// What the POSIX desktop offers beyond the platform's own calls: the program for a progress
// window, and the environment in which the dialog programs run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/progress_window.h"

namespace tavo {

// The program for the thumbnail run's progress window, by the session and the programs installed.
ProgressProgram progress_window_program();

// The D-Bus tool that drives kdialog's progress bar.
std::optional<std::string> find_qdbus();

// The process's environment, with a UTF-8 locale where the user's is not one.
std::vector<std::string> dialog_environment();

}  // namespace tavo
