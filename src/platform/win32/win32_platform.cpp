// The Win32 implementation of the platform: language, own folder, clock, folder listing and output files.
#include "platform/win32/win32_platform.h"

#include <aclapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// Marks an open file for deletion when its last handle closes, or takes the mark back. A process that
// ends before its temporary file is complete, even by TerminateProcess, so leaves nothing behind.
bool delete_on_close(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// Gives the file at one path the access list (DACL) of the file at the other, as it stands: its own and
// its inherited entries, and whether it is protected from the folder's inheritance. A moved file keeps
// its own list, so without this a replaced file would get the list the folder gives a new file. Where
// there is no old file, or its list cannot be read or set (no right to change lists, as on a share
// opened for change only; a file system without them), the new file keeps the folder's list: it is
// still written, as a page with the folder's rights is better than the old page left in place.
void copy_access_list(const std::wstring& from, const std::wstring& to) {
  constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const FileHandle old_file(CreateFileW(from.c_str(), READ_CONTROL, share_all, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!old_file) return;
  PACL access_list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(old_file.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &access_list,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  const FileHandle new_file(
      CreateFileW(to.c_str(), READ_CONTROL | WRITE_DAC, share_all, nullptr, OPEN_EXISTING, 0, nullptr));
  if (new_file && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
    const SECURITY_INFORMATION inheritance =
        (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
    SetSecurityInfo(new_file.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | inheritance, nullptr, nullptr,
                    access_list, nullptr);
  }
  LocalFree(descriptor);
}

// Writes to a temporary file beside the target and moves it over the target on commit.
class Win32OutputFile final : public OutputFile {
 public:
  Win32OutputFile(HANDLE file, std::wstring temporary, std::wstring target, bool reset_attributes)
      : file_(file),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        reset_attributes_(reset_attributes) {}
  ~Win32OutputFile() override {
    file_.reset();
    if (!committed_) DeleteFileW(temporary_.c_str());
  }

  Status write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes.data(), chunk, &written, nullptr)) return system_error(GetLastError());
      bytes.remove_prefix(written);
    }
    return {};
  }

  // The data reaches the disk before the move makes it the target, so that after a power cut the
  // folder holds the old file or the new one, whole. NTFS logs the move itself.
  Status commit() override {
    if (!FlushFileBuffers(file_.get())) return system_error(GetLastError());
    if (!delete_on_close(file_.get(), false)) return system_error(GetLastError());
    if (!file_.reset()) return system_error(GetLastError());
    // Through a handle of its own: the right to change the list is not asked for when the file is
    // created, so that where it is not granted the page is still written.
    copy_access_list(target_, temporary_);
    // The old file loses a read-only or hidden attribute only now, when its replacement is complete,
    // and gets it back if the replacement fails after all.
    const DWORD old_attributes = reset_attributes_ ? GetFileAttributesW(target_.c_str()) : INVALID_FILE_ATTRIBUTES;
    if (old_attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      const DWORD error = GetLastError();
      if (old_attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(target_.c_str(), old_attributes);
      return system_error(error);
    }
    committed_ = true;
    return {};
  }

 private:
  FileHandle file_;
  std::wstring temporary_, target_;
  bool reset_attributes_;
  bool committed_ = false;
};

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
    utf16_to_utf8(name, utf8, LoneSurrogate::drop);
    visit(DirEntry{utf8, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(find.get(), &found));
  const DWORD error = GetLastError();
  return error == ERROR_NO_MORE_FILES ? Status{} : system_error(error);
}

CreatedFile Win32Platform::create(const std::string& file, bool reset_attributes) {
  std::wstring target = file_system_path(file);
  // Without the reset a read-only, hidden or system file stays as it is, as CREATE_ALWAYS would
  // refuse to overwrite it; MoveFileExW alone would replace a hidden one.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (!reset_attributes && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
    return {nullptr, system_error(ERROR_ACCESS_DENIED)};
  }
  // A fresh name beside the target: same folder, so the final move is a rename on one volume.
  const std::wstring stem = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".";
  for (int attempt = 0;; ++attempt) {
    std::wstring temporary = stem + std::to_wstring(attempt) + L".tmp";
    const HANDLE handle =
        CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Where the file system cannot mark it, the file is still removed when the run fails, though
      // not when the process is killed.
      delete_on_close(handle, true);
      return {std::make_unique<Win32OutputFile>(handle, std::move(temporary), std::move(target), reset_attributes), {}};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS || attempt == 99) return {nullptr, system_error(error)};
  }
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
