// Small helpers shared by the Win32 platform files: owned handles, error texts, file-system paths,
// the console's stop requests.
#include "platform/win32/win32_support.h"

#include <atomic>

#include "platform/win32/win32_text.h"

namespace tavo {

Status system_error(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring text = length ? std::wstring(message, length) : std::wstring();
  if (message) LocalFree(message);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  // A code without a message text still needs a non-empty error, or the failure would read as success.
  if (text.empty()) text = L"Error " + std::to_wstring(code);
  return {to_utf8(text)};
}

std::wstring file_system_path(std::string_view path) { return extended_length_path(to_wide(path)); }

namespace {

std::atomic<bool> stop_requested{false};

}  // namespace

BOOL WINAPI note_stop_request(DWORD) { return stop_requested.exchange(true) ? FALSE : TRUE; }

bool stop_was_requested() { return stop_requested.load(); }

}  // namespace tavo
