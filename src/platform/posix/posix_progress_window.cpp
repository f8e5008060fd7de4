// The progress window of a thumbnail run started from the POSIX desktop: zenity's progress dialog
// fed with percentages, or kdialog's progress bar driven over D-Bus.
#include "platform/posix/posix_progress_window.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/child_process.h"
#include "platform/posix/posix_desktop.h"

namespace tavo {

namespace {

// The share done in whole percent; 100 only at the end.
int percent_done(size_t done, size_t total) { return total == 0 ? 100 : static_cast<int>(done * 100 / total); }

// Whether the process is a kdialog, so that a window's process id that has since gone to another
// program is never signalled.
bool is_kdialog(pid_t process) {
  std::ifstream name("/proc/" + std::to_string(process) + "/comm");
  std::string comm;
  return std::getline(name, comm) && comm == "kdialog";
}

// A window whose program could not be started or could not open it.
class FailedWindow final : public ProgressWindow {
 public:
  explicit FailedWindow(WindowFailure failure) { failure_ = std::move(failure); }
  void show(size_t, size_t, std::string_view) override {}
  WindowState state() override { return WindowState::failed; }
};

// zenity --progress reads a percentage a line, or a new text after "#", and closes itself at 100
// (--auto-close). Cancel or the window's close button end it with exit code 1; but so does a zenity
// that cannot open its display. It reads its input only once its window is up, so a zenity that
// ends without having taken the first line it was given never showed a window: only one that has
// read and then ends with 1, or stops reading, was stopped by the user.
class ZenityProgress final : public ProgressWindow {
 public:
  ZenityProgress(const std::string& zenity, std::string_view title, std::string_view line)
      : zenity_(
            zenity,
            {"zenity", "--progress", "--title=" + std::string(title),
             "--text=" + progress_window_text(line, WindowTextForm::zenity_markup), "--percentage=0", "--auto-close"},
            dialog_environment()) {
    failure_.program = "zenity";
    // The same text as it was started with, for it to read when its window is up. Every text goes
    // through progress_window_text: a folder's name could end a line early, or be read as markup.
    std::string text = "#";
    if (!zenity_.feed(text.append(progress_window_text(line, WindowTextForm::zenity_line)).append("\n"))) gone_ = true;
  }
  bool started() const { return zenity_.started(); }

  void show(size_t done, size_t total, std::string_view line) override {
    const int percent = percent_done(done, total);
    if (percent == shown_) return;
    shown_ = percent;
    std::string lines = "#";
    lines.append(progress_window_text(line, WindowTextForm::zenity_line)).append("\n");
    lines.append(std::to_string(percent)).append("\n");
    if (!zenity_.feed(lines)) gone_ = true;
  }
  WindowState state() override {
    if (state_ != WindowState::open || shown_ == 100) return state_;
    const bool ended = zenity_.ended();
    if (!gone_ && !ended) return state_;
    const bool stopped_by_user = ended ? zenity_.exit_code() == 1 : true;
    if (zenity_.has_read() && stopped_by_user) {
      state_ = WindowState::cancelled;
    } else {
      state_ = WindowState::failed;
      failure_.exit_code = zenity_.exit_code();
    }
    return state_;
  }

 private:
  FedProgram zenity_;
  int shown_ = 0;
  bool gone_ = false;
  WindowState state_ = WindowState::open;
};

// kdialog --progressbar prints its window's D-Bus address (service and object path) and leaves the
// window running on its own, in a process whose id ends the service's name; qdbus sets its value,
// asks whether Cancel was pressed and closes it. A call fails (qdbus gives 1 for every error) both
// when the user has closed the window, whose process then is gone, and when D-Bus or qdbus fail
// while the window is still there.
class KdialogProgress final : public ProgressWindow {
 public:
  KdialogProgress(std::string qdbus, std::string service, std::string object)
      : qdbus_(std::move(qdbus)), service_(std::move(service)), object_(std::move(object)) {
    const size_t dash = service_.rfind('-');
    if (dash != std::string::npos)
      std::from_chars(service_.data() + dash + 1, service_.data() + service_.size(), window_process_);
    call({"showCancelButton", "true"});
  }
  // A window that is still there is closed: one that was cancelled, and one whose calls failed, which
  // would otherwise stay on the screen with its last share and a Cancel that does nothing. When it
  // cannot be closed over D-Bus either, its process is ended.
  ~KdialogProgress() override {
    if (closed_ || window_gone_) return;
    if (run_call({"close"}).exit_code == 0) return;
    if (window_process_ > 0 && is_kdialog(window_process_)) kill(window_process_, SIGTERM);
  }

  void show(size_t done, size_t total, std::string_view line) override {
    const int percent = percent_done(done, total);
    if (percent == shown_ || state_ != WindowState::open) return;
    shown_ = percent;
    asked_ = false;
    if (call({"setLabelText", progress_window_text(line, WindowTextForm::qt_label)}))
      call({"Set", "", "value", std::to_string(percent)});
    if (percent == 100 && call({"close"})) closed_ = true;
  }
  // Asked once for each step of the bar: each question starts a program.
  WindowState state() override {
    if (shown_ == 100 || state_ != WindowState::open || asked_) return state_;
    asked_ = true;
    const std::optional<ProgramRun> answer = call({"wasCancelled"});
    if (answer && answer->output.starts_with("true")) state_ = WindowState::cancelled;
    return state_;
  }

 private:
  ProgramRun run_call(std::vector<std::string> method) {
    std::vector<std::string> arguments = {"qdbus", service_, object_};
    arguments.insert(arguments.end(), method.begin(), method.end());
    return run_program(qdbus_, arguments, dialog_environment(), std::chrono::seconds(10));
  }
  // The answer of a call to the open window; nullopt when it failed, and the window's state then
  // says why.
  std::optional<ProgramRun> call(std::vector<std::string> method) {
    if (state_ != WindowState::open) return std::nullopt;
    ProgramRun run = run_call(std::move(method));
    if (run.exit_code == 0) return run;
    window_gone_ = window_process_ > 0 && kill(window_process_, 0) != 0 && errno == ESRCH;
    if (window_gone_) {
      state_ = WindowState::cancelled;
    } else {
      state_ = WindowState::failed;
      failure_ = {"qdbus", run.exit_code};
    }
    return std::nullopt;
  }

  std::string qdbus_, service_, object_;
  pid_t window_process_ = 0;
  int shown_ = 0;
  bool asked_ = false;
  bool window_gone_ = false;
  bool closed_ = false;
  WindowState state_ = WindowState::open;
};

std::unique_ptr<ProgressWindow> open_kdialog(std::string_view title, std::string_view line) {
  const auto kdialog = find_program("kdialog");
  auto qdbus = find_qdbus();
  if (!kdialog || !qdbus) return nullptr;
  const ProgramRun run = run_program(*kdialog,
                                     {"kdialog", "--title", std::string(title), "--progressbar",
                                      progress_window_text(line, WindowTextForm::qt_label), "100"},
                                     dialog_environment(), std::chrono::seconds(30));
  // "org.kde.kdialog-1234 /ProgressDialog" and a line end.
  const std::string& address = run.output;
  const size_t space = address.find(' ');
  const size_t end = address.find('\n');
  if (run.exit_code != 0 || space == std::string::npos || end == std::string::npos || end < space)
    return std::make_unique<FailedWindow>(WindowFailure{"kdialog", run.exit_code});
  return std::make_unique<KdialogProgress>(std::move(*qdbus), address.substr(0, space),
                                           address.substr(space + 1, end - space - 1));
}

}  // namespace

std::unique_ptr<ProgressWindow> open_progress_window(ProgressProgram program, std::string_view title,
                                                     std::string_view line) {
  if (program == ProgressProgram::kdialog) return open_kdialog(title, line);
  if (program != ProgressProgram::zenity) return nullptr;
  const auto zenity = find_program("zenity");
  if (!zenity) return nullptr;
  auto window = std::make_unique<ZenityProgress>(*zenity, title, line);
  if (!window->started()) return std::make_unique<FailedWindow>(WindowFailure{"zenity", std::nullopt});
  return window;
}

}  // namespace tavo
