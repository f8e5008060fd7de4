// Where Tavo.exe's text goes when it has some to show: the handles it was given, the console of the
// program that started it, or, from Explorer, nowhere.
#include "platform/win32/win32_console.h"

#include <string>

#include "platform/win32/win32_text.h"

namespace tavo {

namespace {

bool usable(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode);
}

// Turns on the escape sequences of the console (Windows 10 and later); false where it has none.
bool escape_sequences_on(HANDLE console) {
  DWORD mode;
  return GetConsoleMode(console, &mode) &&
         SetConsoleMode(console, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

Win32Console::Win32Console() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE), error = GetStdHandle(STD_ERROR_HANDLE);
  // A scheduler or script host may give a file for one output and nothing for the other; the file
  // is kept, and only the missing one goes to the parent's console, if it has one.
  if ((!usable(output) || !usable(error)) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (!usable(output)) output = console;
    if (!usable(error)) error = console;
  }
  if (usable(output)) output_ = output;
  if (usable(error)) error_ = error;
  terminal_ = error_ && is_console(error_) && escape_sequences_on(error_);
}

void Win32Console::write(HANDLE handle, std::string_view text) {
  if (!handle) return;
  // A console takes UTF-16, whatever its code page; a file or pipe gets the UTF-8 bytes.
  if (is_console(handle)) {
    const std::wstring wide = to_wide(text);
    DWORD written;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

}  // namespace tavo
