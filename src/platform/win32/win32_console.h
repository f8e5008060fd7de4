// Where Tavo.exe's text goes when it has some to show: the handles it was given, the console of the
// program that started it, or, from Explorer, nowhere.
#pragma once

#include <windows.h>

#include <string_view>

namespace tavo {

class Win32Console {
 public:
  // Takes each standard handle a parent gave (redirected to a file or pipe, or a console) on its
  // own; where one of them is missing, the console of the parent process (cmd, PowerShell) stands
  // in for it, as a program built for the desktop gets none of its own.
  Win32Console();
  // Whether there is anywhere to write to; false when started from Explorer or a shortcut.
  bool present() const { return output_ != nullptr || error_ != nullptr; }
  // Whether the error output is a console that redraws a line on "\r" and clears on "\x1b[K".
  bool terminal() const { return terminal_; }
  // Progress goes to the error output only: without one it is not shown.
  void write_progress(std::string_view text) { write(error_, text); }
  // Errors go to the error output, results to the standard output; each to the other where its own
  // is missing, so that neither is lost while the program has somewhere to write.
  void write_error(std::string_view text) { write(error_ ? error_ : output_, text); }
  void write_output(std::string_view text) { write(output_ ? output_ : error_, text); }

 private:
  static void write(HANDLE handle, std::string_view text);
  HANDLE output_ = nullptr, error_ = nullptr;
  bool terminal_ = false;
};

}  // namespace tavo
