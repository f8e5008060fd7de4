// The POSIX platform's folder dialog and notices: zenity or kdialog in a graphical session, the
// terminal otherwise.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/posix/child_process.h"
#include "platform/posix/posix_platform.h"
#include "session/desktop_session.h"
#include "text/identity.h"
#include "text/paths.h"
#include "text/utf8.h"

extern char** environ;

namespace tavo {

namespace {

struct Dialogs {
  DialogProgram kind;
  std::string path;
};

// GTK and Qt take their arguments in the character set of the locale. In a locale that is not
// installed, or not UTF-8, they reject or garble the UTF-8 texts, so the program then gets C.UTF-8.
std::vector<std::string> dialog_environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  const locale_t user = newlocale(LC_CTYPE_MASK, "", nullptr);
  const bool utf8 = user && std::string_view(nl_langinfo_l(CODESET, user)) == "UTF-8";
  if (user) freelocale(user);
  if (!utf8) {
    std::erase_if(variables, [](const std::string& variable) { return variable.starts_with("LC_ALL="); });
    variables.emplace_back("LC_ALL=C.UTF-8");
  }
  return variables;
}

// The text with each ill-formed sequence (a folder name need not be UTF-8) made one U+FFFD, which
// the dialog programs require.
std::string valid_utf8(std::string_view text) {
  std::string out;
  append_valid_utf8(out, text);
  return out;
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The dialog program of the graphical session, if one is installed.
std::optional<Dialogs> find_dialogs() {
  for (const DialogProgram kind :
       dialog_programs(environment("DISPLAY"), environment("WAYLAND_DISPLAY"), environment("XDG_CURRENT_DESKTOP"))) {
    if (auto path = find_program(kind == DialogProgram::zenity ? "zenity" : "kdialog")) return Dialogs{kind, *path};
  }
  return std::nullopt;
}

// Whether the icon theme has the program's icon: installed with the program, not in a build tree.
// The theme looks for it in the XDG data folders, the user's first.
bool icon_installed() {
  std::string folders(environment("XDG_DATA_HOME"));
  if (const std::string_view home = environment("HOME"); folders.empty() && !home.empty())
    folders.append(home).append("/.local/share");
  const std::string_view shared = environment("XDG_DATA_DIRS");
  folders.append(":").append(shared.empty() ? "/usr/local/share:/usr/share" : shared);
  for (size_t at = 0; at <= folders.size();) {
    const size_t end = std::min(folders.find(':', at), folders.size());
    const std::string icon = folders.substr(at, end - at) + "/icons/hicolor/32x32/apps/tavo.png";
    struct stat info;
    if (end > at && stat(icon.c_str(), &info) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool has_controlling_terminal() {
  const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  close(terminal);
  return true;
}

std::vector<std::string> notice_arguments(const Dialogs& dialogs, Notice kind, std::string_view text) {
  const std::string caption(kProductTitle);
  if (dialogs.kind == DialogProgram::kdialog) {
    return {"kdialog", "--title", caption, kind == Notice::error ? "--error" : "--msgbox", valid_utf8(text)};
  }
  // zenity reads the text as Pango markup unless told not to; a folder name may hold < or &.
  std::vector<std::string> arguments = {"zenity", kind == Notice::error ? "--error" : "--info", "--no-markup",
                                        "--title=" + caption, "--text=" + valid_utf8(text)};
  if (kind == Notice::no_pictures && icon_installed()) arguments.push_back("--icon-name=tavo");
  return arguments;
}

}  // namespace

bool PosixPlatform::has_folder_dialog() { return find_dialogs().has_value(); }

std::optional<std::string> PosixPlatform::choose_folder(std::string_view start, std::string_view title) {
  const auto dialogs = find_dialogs();
  if (!dialogs) return std::nullopt;
  // A window title has one line.
  std::string one_line = valid_utf8(title);
  for (char& c : one_line)
    if (c == '\n') c = ' ';
  std::vector<std::string> arguments;
  if (dialogs->kind == DialogProgram::kdialog) {
    arguments = {"kdialog", "--title", one_line, "--getexistingdirectory"};
    if (!start.empty()) arguments.emplace_back(start);
  } else {
    arguments = {"zenity", "--file-selection", "--directory", "--title=" + one_line};
    // With its trailing "/" the start folder opens showing its content.
    if (!start.empty()) arguments.push_back("--filename=" + std::string(start));
  }
  const ProgramRun run = run_program(dialogs->path, arguments, dialog_environment());
  // Both print the chosen folder and a line end and exit with 0; cancel exits with 1.
  std::string chosen = run.output;
  if (chosen.ends_with('\n')) chosen.pop_back();
  if (run.exit_code != 0 || chosen.empty()) return std::nullopt;
  return with_trailing_separator(chosen, '/');
}

void PosixPlatform::notify(Notice kind, std::string_view text) {
  // The text is always printed: at a terminal that is the answer, and from the desktop it lands in
  // the session's log, also when a box cannot be shown on the display.
  std::FILE* stream = kind == Notice::completion ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
  // The completion box closes itself.
  if (!notice_needs_box(isatty(STDOUT_FILENO), isatty(STDERR_FILENO), has_controlling_terminal())) return;
  if (const auto dialogs = find_dialogs()) {
    const auto limit = kind == Notice::completion
                           ? std::optional(std::chrono::milliseconds(kCompletionNoticeMilliseconds))
                           : std::nullopt;
    run_program(dialogs->path, notice_arguments(*dialogs, kind, text), dialog_environment(), limit);
  }
}

}  // namespace tavo
