// The progress window of a thumbnail run started from the POSIX desktop: zenity's progress dialog
// fed with percentages, or kdialog's progress bar driven over D-Bus.
#include "platform/posix/posix_progress_window.h"

#include <string>
#include <vector>

#include "platform/posix/child_process.h"
#include "platform/posix/posix_desktop.h"

namespace tavo {

namespace {

// The share done in whole percent; 100 only at the end.
int percent_done(size_t done, size_t total) { return total == 0 ? 100 : static_cast<int>(done * 100 / total); }

// zenity --progress reads a percentage a line, or a new text after "#", and closes itself at 100
// (--auto-close). Cancel or the window's close button end it with exit code 1, so a zenity that
// ends, or stops reading, before the last line means that the user stopped the run.
class ZenityProgress final : public ProgressWindow {
 public:
  ZenityProgress(const std::string& zenity, std::string_view title, std::string_view line)
      : zenity_(zenity,
                {"zenity", "--progress", "--title=" + std::string(title), "--text=" + std::string(line),
                 "--percentage=0", "--auto-close"},
                dialog_environment()) {}
  bool started() const { return zenity_.started(); }

  void show(size_t done, size_t total, std::string_view line) override {
    const int percent = percent_done(done, total);
    if (percent == shown_) return;
    shown_ = percent;
    std::string lines = "#";
    lines.append(line).append("\n").append(std::to_string(percent)).append("\n");
    if (!zenity_.feed(lines)) gone_ = true;
  }
  bool cancelled() override { return shown_ < 100 && (gone_ || zenity_.ended()); }

 private:
  FedProgram zenity_;
  int shown_ = 0;
  bool gone_ = false;
};

// kdialog --progressbar prints its window's D-Bus address (service and object path) and leaves the
// window running on its own; qdbus sets its value, asks whether Cancel was pressed and closes it.
class KdialogProgress final : public ProgressWindow {
 public:
  KdialogProgress(std::string qdbus, std::string service, std::string object)
      : qdbus_(std::move(qdbus)), service_(std::move(service)), object_(std::move(object)) {
    call({"showCancelButton", "true"});
  }
  ~KdialogProgress() override {
    if (shown_ < 100) call({"close"});
  }

  void show(size_t done, size_t total, std::string_view line) override {
    const int percent = percent_done(done, total);
    if (percent == shown_) return;
    shown_ = percent;
    asked_ = false;
    call({"setLabelText", std::string(line)});
    call({"Set", "", "value", std::to_string(percent)});
    if (percent == 100) call({"close"});
  }
  // Asked once for each step of the bar: each question starts a program.
  bool cancelled() override {
    if (shown_ == 100 || cancelled_ || asked_) return cancelled_;
    asked_ = true;
    const ProgramRun answer = call({"wasCancelled"});
    // A window that no longer answers was closed.
    cancelled_ = answer.exit_code != 0 || answer.output.starts_with("true");
    return cancelled_;
  }

 private:
  ProgramRun call(std::vector<std::string> method) {
    std::vector<std::string> arguments = {"qdbus", service_, object_};
    arguments.insert(arguments.end(), method.begin(), method.end());
    return run_program(qdbus_, arguments, dialog_environment(), std::chrono::seconds(10));
  }

  std::string qdbus_, service_, object_;
  int shown_ = 0;
  bool asked_ = false, cancelled_ = false;
};

std::unique_ptr<ProgressWindow> open_kdialog(std::string_view title, std::string_view line) {
  const auto kdialog = find_program("kdialog");
  auto qdbus = find_qdbus();
  if (!kdialog || !qdbus) return nullptr;
  const ProgramRun run =
      run_program(*kdialog, {"kdialog", "--title", std::string(title), "--progressbar", std::string(line), "100"},
                  dialog_environment(), std::chrono::seconds(30));
  // "org.kde.kdialog-1234 /ProgressDialog" and a line end.
  const std::string& address = run.output;
  const size_t space = address.find(' ');
  const size_t end = address.find('\n');
  if (run.exit_code != 0 || space == std::string::npos || end == std::string::npos || end < space) return nullptr;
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
  if (!window->started()) return nullptr;
  return window;
}

}  // namespace tavo
