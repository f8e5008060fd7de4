// Which program shows the thumbnail run's progress in a window on the POSIX desktop, and what the run
// says when that window fails.
#include "session/progress_window.h"

#include "text/text_pair.h"

namespace tavo {

namespace {

constexpr TextPair kNoWindow = {"no progress window: ", "kein Fortschrittsfenster: "};
constexpr TextPair kEndedWithCode = {" ended with exit code ", " endete mit Exit-Code "};
constexpr TextPair kNoAnswer = {" gave no answer", " antwortete nicht"};
constexpr TextPair kWithoutWindow = {"; the thumbnails are made without it.",
                                     "; die Thumbnails werden ohne es erstellt."};

}  // namespace

ProgressProgram progress_program(bool needs_window, std::span<const DialogProgram> dialog_programs, bool has_zenity,
                                 bool has_kdialog, bool has_qdbus) {
  if (!needs_window) return ProgressProgram::none;
  for (const DialogProgram program : dialog_programs) {
    if (program == DialogProgram::zenity && has_zenity) return ProgressProgram::zenity;
    if (program == DialogProgram::kdialog && has_kdialog && has_qdbus) return ProgressProgram::kdialog;
  }
  return ProgressProgram::none;
}

std::string no_progress_window_line(bool german, std::string_view program, std::optional<int> exit_code) {
  std::string line = "tavo: ";
  line.append(kNoWindow.pick(german)).append(program);
  if (exit_code) {
    line.append(kEndedWithCode.pick(german)).append(std::to_string(*exit_code));
  } else {
    line.append(kNoAnswer.pick(german));
  }
  line.append(kWithoutWindow.pick(german));
  line.push_back('\n');
  return line;
}

}  // namespace tavo
