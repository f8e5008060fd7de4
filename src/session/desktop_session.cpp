// How the POSIX program talks to its user: at the terminal, or in the boxes of a dialog program, and
// which dialog program it looks for first.
#include "session/desktop_session.h"

namespace tavo {

std::span<const DialogProgram> dialog_programs(std::string_view display, std::string_view wayland_display,
                                               std::string_view current_desktop) {
  static constexpr DialogProgram kKdeOrder[] = {DialogProgram::kdialog, DialogProgram::zenity};
  static constexpr DialogProgram kOtherOrder[] = {DialogProgram::zenity, DialogProgram::kdialog};
  if (display.empty() && wayland_display.empty()) return {};
  // The variable lists desktop names separated by colons, such as "KDE" or "ubuntu:KDE".
  if (current_desktop.find("KDE") != std::string_view::npos) return kKdeOrder;
  return kOtherOrder;
}

bool notice_needs_box(bool output_is_terminal, bool error_is_terminal, bool has_controlling_terminal) {
  return !output_is_terminal && !error_is_terminal && !has_controlling_terminal;
}

}  // namespace tavo
