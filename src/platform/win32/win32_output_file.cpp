// Output files on Windows: a temporary file beside the target, marked to be deleted with its last
// handle while it is written, and moved over the target on commit.
#include "platform/win32/win32_output_file.h"

#include <aclapi.h>

#include <algorithm>

#include "platform/win32/win32_support.h"

namespace tavo {

namespace {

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
  // marked_for_deletion: whether mark set the mark on the file, which commit() takes back.
  Win32OutputFile(HANDLE file, std::wstring temporary, std::wstring target, bool reset_attributes, DeleteMark mark,
                  bool marked_for_deletion)
      : file_(file),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        reset_attributes_(reset_attributes),
        mark_(mark),
        marked_for_deletion_(marked_for_deletion) {}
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
  CommitStatus commit() override {
    if (!FlushFileBuffers(file_.get())) return {system_error(GetLastError())};
    if (marked_for_deletion_ && !mark_(file_.get(), false)) return {system_error(GetLastError())};
    if (!file_.reset()) return {system_error(GetLastError())};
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
      return {system_error(error)};
    }
    committed_ = true;
    return {};
  }

 private:
  FileHandle file_;
  std::wstring temporary_, target_;
  bool reset_attributes_;
  DeleteMark mark_;
  bool marked_for_deletion_;
  bool committed_ = false;
};

// The target's path with ".<process>.<attempt>.tmp" after its name. Where that would make the name
// longer than a name can be (255 UTF-16 units), the target's name is cut, not within a character.
std::wstring temporary_name(const std::wstring& target, int attempt) {
  constexpr size_t kLongestName = 255;
  const std::wstring suffix = L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt) + L".tmp";
  const size_t name_at = target.find_last_of(L"\\/") + 1;  // 0 for a bare name
  size_t end = target.size();
  if (end - name_at + suffix.size() > kLongestName) {
    end = name_at + kLongestName - suffix.size();
    if (IS_HIGH_SURROGATE(target[end - 1])) --end;
  }
  return target.substr(0, end) + suffix;
}

}  // namespace

bool delete_on_close(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

CreatedFile create_output_file(const std::string& file, bool reset_attributes, DeleteMark mark) {
  std::wstring target = file_system_path(file);
  // Without the reset a read-only, hidden or system file stays as it is, as CREATE_ALWAYS would
  // refuse to overwrite it; MoveFileExW alone would replace a hidden one.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (!reset_attributes && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
    return {nullptr, system_error(ERROR_ACCESS_DENIED)};
  }
  // A fresh name beside the target: same folder, so the final move is a rename on one volume.
  for (int attempt = 0;; ++attempt) {
    std::wstring temporary = temporary_name(target, attempt);
    const HANDLE handle =
        CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Where the file system cannot mark it, the file is still removed when the run fails, though
      // not when the process is killed; commit() then has no mark to take back.
      const bool marked = mark(handle, true);
      return {std::make_unique<Win32OutputFile>(handle, std::move(temporary), std::move(target), reset_attributes, mark,
                                                marked),
              {}};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS || attempt == 99) return {nullptr, system_error(error)};
  }
}

}  // namespace tavo
