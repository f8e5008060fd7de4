// What a POSIX session offers for showing the user a run's progress, as a plain value: the back end
// finds the facts, the core decides what to use.
#pragma once

namespace tavo {

struct DesktopSession {
  bool started_from_terminal = false;  // the run belongs to a terminal's session: the user reads there
  bool graphical = false;              // an X or Wayland display
  bool kde = false;                    // the desktop is KDE, whose own dialog program comes first
  bool zenity = false;                 // these programs are on PATH
  bool kdialog = false;
  bool qdbus = false;  // kdialog's progress bar is driven over D-Bus with it
};

// The program that shows a progress window, if any.
enum class ProgressProgram { none, zenity, kdialog };

}  // namespace tavo
