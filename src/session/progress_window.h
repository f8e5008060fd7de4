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

// How the window's program reads a text it is given, measured on Debian 12 (zenity 3.44).
enum class WindowTextForm {
  zenity_markup,  // zenity's --text: Pango markup, once g_strcompress has undone backslash escapes
  zenity_line,    // zenity's "#" lines on standard input: plain text after g_strcompress; a line ends one
  qt_label,       // kdialog's label: Qt's rich text where it looks like it (Qt::mightBeRichText), else plain
};

// The line under the bar, which names a folder, as the program shows it and no other way: valid UTF-8
// (a folder name need not be), each control character and each Unicode line or paragraph separator a
// space (a line end in a "#" line would end it early, and the rest would be read as a command: "100"
// closes the window), each backslash doubled for g_strcompress, and <, > and & escaped where the
// text is read as markup. A label for Qt with < or & is made rich text, escaped, so that it never
// depends on what Qt guesses; one without them cannot look like rich text and stays as it is.
std::string progress_window_text(std::string_view line, WindowTextForm form);

// The one line that says why no progress window shows: its program ended with that exit code (or
// gave no answer, without one) before the user could answer it; the run goes on without the window.
std::string no_progress_window_line(bool german, std::string_view program, std::optional<int> exit_code);

}  // namespace tavo
