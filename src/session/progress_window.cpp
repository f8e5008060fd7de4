// Which program shows the thumbnail run's progress in a window on the POSIX desktop, and what the run
// says when that window fails.
#include "session/progress_window.h"

#include "text/text_pair.h"
#include "text/utf8.h"

namespace tavo {

namespace {

// These pieces make one line, e.g. English with "zenity" and exit code 1: "tavo: no progress
// window: zenity ended with exit code 1; the thumbnails are made without it." followed by a line
// end.
constexpr TextPair kNoWindow = {"no progress window: ", "kein Fortschrittsfenster: "};
constexpr TextPair kEndedWithCode = {" ended with exit code ", " endete mit Exit-Code "};
constexpr TextPair kNoAnswer = {" gave no answer", " antwortete nicht"};
constexpr TextPair kWithoutWindow = {"; the thumbnails are made without it.",
                                     "; die Thumbnails werden ohne es erstellt."};

}  // namespace

// The order of dialog_programs decides, not the order of the checks: the first listed program that
// is usable wins. A kdialog without qdbus is passed over, so a zenity listed after it can still be
// chosen.
ProgressProgram progress_program(bool needs_window, std::span<const DialogProgram> dialog_programs, bool has_zenity,
                                 bool has_kdialog, bool has_qdbus) {
  if (!needs_window) return ProgressProgram::none;
  for (const DialogProgram program : dialog_programs) {
    if (program == DialogProgram::zenity && has_zenity) return ProgressProgram::zenity;
    if (program == DialogProgram::kdialog && has_kdialog && has_qdbus) return ProgressProgram::kdialog;
  }
  return ProgressProgram::none;
}

std::string progress_window_text(std::string_view line, WindowTextForm form) {
  std::string valid;
  // Cleaning to valid UTF-8 first means a lead byte 0xC2 is always followed by its second byte, so
  // the read of valid[i + 1] below stays inside the string.
  append_valid_utf8(valid, line);
  // zenity's --text is always markup. A Qt label becomes markup only when it holds < or &;
  // zenity's "#" lines never do.
  const bool markup = form == WindowTextForm::zenity_markup ||
                      (form == WindowTextForm::qt_label && valid.find_first_of("<&") != std::string::npos);
  std::string text = form == WindowTextForm::qt_label && markup ? "<qt>" : "";
  for (size_t i = 0; i < valid.size(); ++i) {
    const auto byte = static_cast<unsigned char>(valid[i]);
    const std::string_view rest = std::string_view(valid).substr(i);
    if (byte < 0x20 || byte == 0x7F) {
      text.push_back(' ');
    } else if (byte == 0xC2 && static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {  // C1: U+0080 to U+009F
      text.push_back(' ');
      ++i;
    } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
      text.push_back(' ');
      i += 2;
    } else if (byte == '\\' && form != WindowTextForm::qt_label) {
      text.append("\\\\");
    } else if (markup && byte == '&') {
      text.append("&amp;");
    } else if (markup && byte == '<') {
      text.append("&lt;");
    } else if (markup && byte == '>') {
      text.append("&gt;");
    } else {
      text.push_back(valid[i]);
    }
  }
  // Closes the <qt> opened above; both depend on the same condition, so the tags always pair.
  if (form == WindowTextForm::qt_label && markup) text.append("</qt>");
  return text;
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
