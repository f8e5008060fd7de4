// The Windows program: reads its few options, then runs once on the Win32 platform.
#include <windows.h>
// windows.h first: the COM and shell headers need its types.
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "platform/win32/wic_picture_shrinker.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_thumbnail_host.h"
#include "text/identity.h"
#include "thumbs/thumbnail_texts.h"

namespace {

constexpr std::string_view kProgram = "Tavo.exe";
constexpr std::string_view kWithoutFolder =
    "Without FOLDER, the program's own folder is used when it holds pictures, otherwise\n"
    "the user picks one.";

// The arguments after the program's name, as UTF-8.
std::vector<std::string> arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> utf8;
  for (int i = 1; wide && i < count; ++i) utf8.push_back(tavo::to_utf8(wide[i]));
  LocalFree(wide);
  return utf8;
}

// Text for the user: on the console that started the program, else in a box.
void tell(std::string_view text, bool is_error) {
  tavo::Win32Console console;
  if (console.present()) {
    is_error ? console.write_error(text) : console.write_output(text);
    return;
  }
  const std::wstring body = tavo::box_text(text), caption = tavo::box_text(tavo::kProductTitle);
  MessageBoxW(nullptr, body.c_str(), caption.c_str(), MB_OK | (is_error ? MB_ICONERROR : MB_ICONINFORMATION));
}

int run(const tavo::CommandLine& line) {
  switch (line.action) {
    case tavo::CommandLine::Action::help:
      tell(tavo::help_text(kProgram, kWithoutFolder), false);
      return tavo::kDone;
    case tavo::CommandLine::Action::version:
      tell("Tavo.exe " + std::string(tavo::kVersion) + "\n", false);
      return tavo::kDone;
    case tavo::CommandLine::Action::bad_usage:
      tell("Tavo.exe: " + line.problem + "\n" + tavo::usage_text(kProgram) + "\n", true);
      return tavo::kFailed;
    case tavo::CommandLine::Action::run:
      break;
  }
  tavo::Win32Platform platform;
  tavo::RunRequest request;
  if (line.folder) request.folder = tavo::absolute_folder(tavo::windows_folder_argument(*line.folder));
  request.subfolders = line.subfolders;
  request.order = line.order;
  // Without --thumbnails or --by-date nothing of the console or the imaging component is touched.
  if (!line.thumbnails && line.order != tavo::PageOrder::by_date) return tavo::run(platform, request);
  tavo::Win32Console console;
  const bool german = platform.user_prefers_german();
  tavo::Win32ThumbnailHost host(console, [german](std::string_view summary, std::span<const std::string> failures) {
    return tavo::failures_box_text(german, summary, failures);
  });
  request.progress = &host;
  if (!line.thumbnails) return tavo::run(platform, request);
  tavo::WicPictureShrinker shrinker;
  request.thumbnails.emplace(tavo::ThumbnailTools{host, shrinker, tavo::DecoderSource::windows});
  return tavo::run(platform, request);
}

// People keep Tavo.exe in folders of downloaded files, which may hold a DLL named like one of
// Windows'. From here on every DLL that is loaded by name, by this program or by the system's own
// code on its behalf, comes from System32 only. Windows 7 has the call only with update KB2533623,
// so it is looked up; without it, the current folder at least is taken out of the search.
void load_dlls_from_system32_only() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto set_default_dll_directories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (!set_default_dll_directories || !set_default_dll_directories(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  load_dlls_from_system32_only();
  // The shell's folder dialog and progress dialog are built from COM objects, which need COM on
  // this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::vector<std::string> given = arguments();
  const std::vector<std::string_view> views(given.begin(), given.end());
  const int exit_code = run(tavo::parse_command_line(views));
  if (SUCCEEDED(com)) CoUninitialize();
  return exit_code;
}
