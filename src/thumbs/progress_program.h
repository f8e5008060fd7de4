// Which program shows the thumbnail run's progress in a window on the POSIX desktop.
#pragma once

#include "platform/desktop_session.h"

namespace tavo {

// None for a run started from a terminal, whose bar or lines go there, and outside a graphical
// session; otherwise the session's dialog program: kdialog first on KDE, zenity first elsewhere.
// kdialog shows a progress bar only together with qdbus, so without it zenity is taken, if present.
ProgressProgram progress_program(const DesktopSession& session);

}  // namespace tavo
