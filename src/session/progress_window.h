// Which program shows the thumbnail run's progress in a window on the POSIX desktop.
#pragma once

#include <span>

#include "session/desktop_session.h"

namespace tavo {

enum class ProgressProgram { none, zenity, kdialog };

// Where a notice needs a box (notice_needs_box), the progress needs a window: the first of the
// session's dialog programs (dialog_programs) that is installed, where kdialog counts only together
// with qdbus, through which its progress bar is driven. None elsewhere: at a terminal the progress
// goes there.
ProgressProgram progress_program(bool needs_window, std::span<const DialogProgram> dialog_programs, bool has_zenity,
                                 bool has_kdialog, bool has_qdbus);

}  // namespace tavo
