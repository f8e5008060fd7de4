// Which program shows the thumbnail run's progress in a window on the POSIX desktop.
#include "session/progress_window.h"

namespace tavo {

ProgressProgram progress_program(bool needs_window, std::span<const DialogProgram> dialog_programs, bool has_zenity,
                                 bool has_kdialog, bool has_qdbus) {
  if (!needs_window) return ProgressProgram::none;
  for (const DialogProgram program : dialog_programs) {
    if (program == DialogProgram::zenity && has_zenity) return ProgressProgram::zenity;
    if (program == DialogProgram::kdialog && has_kdialog && has_qdbus) return ProgressProgram::kdialog;
  }
  return ProgressProgram::none;
}

}  // namespace tavo
