// Which program shows the thumbnail run's progress in a window on the POSIX desktop, and what the run
// says when that window fails.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session/desktop_session.h"

namespace tavo {

enum class ProgressProgram { none, zenity, kdialog };

// Where a notice needs a box (notice_needs_box), the progress needs a window: the first of the
// session's dialog programs (dialog_programs) that is installed, where kdialog counts only together
// with qdbus, through which its progress bar is driven. None elsewhere: at a terminal the progress
// goes there.
ProgressProgram progress_program(bool needs_window, std::span<const DialogProgram> dialog_programs, bool has_zenity,
                                 bool has_kdialog, bool has_qdbus);

// The one line that says why no progress window shows: its program ended with that exit code (or
// gave no answer, without one) before the user could answer it; the run goes on without the window.
std::string no_progress_window_line(bool german, std::string_view program, std::optional<int> exit_code);

}  // namespace tavo
