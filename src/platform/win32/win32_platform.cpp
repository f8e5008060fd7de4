// The Win32 implementation of the platform: language, own folder, clock and folder listing; output
// files are win32_output_file.cpp's.
#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32_output_file.h"
#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"
#include "text/paths.h"
#include "text/utf8.h"

namespace tavo {

namespace {

// The full path of the running program. The buffer grows until the path fits, since
// GetModuleFileNameW silently cuts a longer path to the buffer.
std::wstring module_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

Win32Platform::Win32Platform() {
  // The message reaches a console or a log only where the starter gave the program a standard error.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    fixed_time_ = source_date_epoch_time(epoch);
    if (!fixed_time_)
      std::fprintf(stderr, "Tavo: %.*s\n", int(kSourceDateEpochIgnored.size()), kSourceDateEpochIgnored.data());
  }
}

bool Win32Platform::user_prefers_german() {
  // The user's default language follows the regional format, not the display language.
  return PRIMARYLANGID(GetUserDefaultLangID()) == LANG_GERMAN;
}

std::vector<std::string> Win32Platform::start_folders() {
  const std::string path = to_utf8(module_path());
  if (path.empty()) return {};
  return {with_trailing_separator(directory_part(path, '\\'), '\\')};
}

LocalTime Win32Platform::now() {
  if (fixed_time_) return *fixed_time_;
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute};
}

Status Win32Platform::list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) {
  const std::wstring pattern = file_system_path(with_trailing_separator(folder, '\\')) + L'*';
  WIN32_FIND_DATAW found;
  FindHandle find(FindFirstFileW(pattern.c_str(), &found));
  if (!find) {
    // Only a drive root can be without entries: other folders always list "." and "..".
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? Status{} : system_error(error);
  }
  // One buffer of each kind serves every name.
  std::u16string name;
  std::string utf8;
  do {
    name.assign(found.cFileName, found.cFileName + wcsnlen(found.cFileName, MAX_PATH));
    const bool lossy = !entry_name_to_utf8(name, utf8);
    // A reparse point that stands for another name (symbolic link, junction, mount point) is a link;
    // the tag is in dwReserved0. Other reparse points are the folders themselves, such as the
    // placeholders of cloud storage, whose pictures are the user's.
    const DWORD attributes = found.dwFileAttributes;
    const bool is_link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0);
    visit(DirEntry{utf8, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, is_link,
                   (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0, lossy});
  } while (FindNextFileW(find.get(), &found));
  const DWORD error = GetLastError();
  return error == ERROR_NO_MORE_FILES ? Status{} : system_error(error);
}

void Win32Platform::take_stop_requests() { SetConsoleCtrlHandler(note_stop_request, TRUE); }

bool Win32Platform::stop_requested() { return stop_was_requested(); }

CreatedFile Win32Platform::create(const std::string& file, bool reset_attributes) {
  return create_output_file(file, reset_attributes, delete_on_close);
}

std::string absolute_folder(const std::string& folder) {
  const std::wstring named = to_wide(folder);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(named.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return with_trailing_separator(folder, '\\');
    if (length < full.size()) {
      full.resize(length);
      return with_trailing_separator(to_utf8(full), '\\');
    }
    full.resize(length);
  }
}

}  // namespace tavo
