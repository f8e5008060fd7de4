// What the POSIX desktop offers beyond the platform's own calls: the session's facts, and the
// environment in which its dialog programs run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_session.h"

namespace tavo {

DesktopSession desktop_session();

// The D-Bus tool that drives kdialog's progress bar.
std::optional<std::string> find_qdbus();

// The process's environment, with a UTF-8 locale where the user's is not one.
std::vector<std::string> dialog_environment();

}  // namespace tavo
