// Where Tavo.exe's text goes when it has some to show: the handles it was given, the console of the
// program that started it, or, from Explorer, nowhere.
#pragma once

#include <windows.h>

#include <string_view>

namespace tavo {

class Win32Console {
 public:
  // Takes the standard handles a parent gave (redirected to a file or pipe, or a console), else
  // attaches to the console of the parent process (cmd, PowerShell), as a program built for the
  // desktop gets none of its own.
  Win32Console();
  // Whether there is anywhere to write to; false when started from Explorer or a shortcut.
  bool present() const { return error_ != nullptr; }
  // Whether the error output is a console that redraws a line on "\r" and clears on "\x1b[K".
  bool terminal() const { return terminal_; }
  void write_error(std::string_view text) { write(error_, text); }
  void write_output(std::string_view text) { write(output_, text); }

 private:
  static void write(HANDLE handle, std::string_view text);
  HANDLE output_ = nullptr, error_ = nullptr;
  bool terminal_ = false;
};

}  // namespace tavo
