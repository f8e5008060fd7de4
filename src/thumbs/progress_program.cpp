// Which program shows the thumbnail run's progress in a window on the POSIX desktop.
#include "thumbs/progress_program.h"

#include <array>

namespace tavo {

ProgressProgram progress_program(const DesktopSession& session) {
  if (session.started_from_terminal || !session.graphical) return ProgressProgram::none;
  const auto order = session.kde ? std::array{ProgressProgram::kdialog, ProgressProgram::zenity}
                                 : std::array{ProgressProgram::zenity, ProgressProgram::kdialog};
  for (const ProgressProgram program : order) {
    if (program == ProgressProgram::zenity && session.zenity) return program;
    if (program == ProgressProgram::kdialog && session.kdialog && session.qdbus) return program;
  }
  return ProgressProgram::none;
}

}  // namespace tavo
