// The message boxes that end a run: the self-closing completion notice, the no-pictures notice with
// the program's icon, and the error box.
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"
#include "text/identity.h"

namespace tavo {

namespace {

// MessageBoxTimeoutW is exported by User32.dll but declared in no header and documented nowhere, so it
// is looked up at run time and the plain box stands in when a system lacks it.
using MessageBoxTimeoutW = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT, WORD, DWORD);

int timed_message_box(const std::wstring& text, const std::wstring& caption, UINT style, DWORD timeout_ms) {
  const LibraryHandle user32(LoadLibraryW(L"User32.dll"));
  if (user32) {
    // GetProcAddress hands back a generic function pointer that must be cast to the real signature.
    const auto timed = reinterpret_cast<MessageBoxTimeoutW>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32.get(), "MessageBoxTimeoutW")));
    if (timed) return timed(nullptr, text.c_str(), caption.c_str(), style, 0, timeout_ms);
  }
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
}

// A box with the icon group "I" of the running program, after the information sound.
int icon_message_box(const std::wstring& text, const std::wstring& caption, UINT style) {
  MSGBOXPARAMSW params{};
  params.cbSize = sizeof params;
  params.hInstance = GetModuleHandleW(nullptr);
  params.lpszText = text.c_str();
  params.lpszCaption = caption.c_str();
  params.dwStyle = style | MB_SETFOREGROUND;
  params.lpszIcon = L"I";
  params.dwContextHelpId = 1;
  MessageBeep(MB_ICONINFORMATION);
  return MessageBoxIndirectW(&params);
}

}  // namespace

void Win32Platform::notify(Notice kind, std::string_view text) {
  const std::wstring body = box_text(text);
  const std::wstring caption = box_text(kProductTitle);
  switch (kind) {
    case Notice::completion:
      timed_message_box(body, caption, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST,
                        kCompletionNoticeMilliseconds);
      break;
    case Notice::no_pictures:
      icon_message_box(body, caption, MB_OK | MB_USERICON);
      break;
    case Notice::error:
      MessageBoxW(nullptr, body.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
      break;
  }
}

}  // namespace tavo
