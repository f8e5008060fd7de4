// How the POSIX program talks to its user: at the terminal, or in the boxes of a dialog program, and
// which dialog program it looks for first.
#pragma once

#include <span>
#include <string_view>

namespace tavo {

enum class DialogProgram { zenity, kdialog };

// The dialog programs to look for, in order, from the session's DISPLAY, WAYLAND_DISPLAY and
// XDG_CURRENT_DESKTOP (empty where unset): none without a graphical session, kdialog first on KDE,
// zenity first elsewhere.
std::span<const DialogProgram> dialog_programs(std::string_view display, std::string_view wayland_display,
                                               std::string_view current_desktop);

// Whether a notice is shown in a box besides being printed: only when nobody runs the program at a
// terminal. Someone who starts it at a terminal reads the answer there, also from a script whose
// output goes elsewhere (the session still has its controlling terminal); a program that a file
// manager or the menu starts has neither a terminal for its output nor a controlling one.
bool notice_needs_box(bool output_is_terminal, bool error_is_terminal, bool has_controlling_terminal);

}  // namespace tavo
