// The Windows side of the thumbnail run: file times, a steady clock, and progress on the console
// that started Tavo.exe or, started from Explorer, in the system's progress dialog.
#include "platform/win32/win32_thumbnail_host.h"

#include <chrono>

#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"
#include "text/identity.h"
#include "values/file_time.h"

namespace tavo {

namespace {

uint64_t ticks_of(const FILETIME& time) { return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime; }

}  // namespace

Win32ThumbnailHost::~Win32ThumbnailHost() { close_dialog(); }

std::optional<int64_t> Win32ThumbnailHost::modified_time(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(file_system_path(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return nanoseconds_from_filetime(ticks_of(data.ftLastWriteTime));
}

void Win32ThumbnailHost::set_modified_time(const std::string& path, int64_t nanoseconds) {
  const HANDLE file =
      CreateFileW(file_system_path(path).c_str(), FILE_WRITE_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const uint64_t ticks = filetime_from_nanoseconds(nanoseconds);
  const FILETIME time = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}

int64_t Win32ThumbnailHost::now() {
  FILETIME time;
  GetSystemTimeAsFileTime(&time);
  return nanoseconds_from_filetime(ticks_of(time));
}

double Win32ThumbnailHost::seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Win32ThumbnailHost::show_progress(std::string_view text) { console_.write_progress(text); }

void Win32ThumbnailHost::show_failure(std::string_view line) {
  if (console_.present()) {
    console_.write_error(line);
  } else {
    failures_.emplace_back(line);
  }
}

void Win32ThumbnailHost::show_summary(std::string_view text) {
  if (console_.present()) {
    console_.write_output(std::string(text) + "\n");
  } else if (!failures_.empty()) {
    const std::wstring body = box_text(failures_box_text_(text, failures_));
    MessageBoxW(nullptr, body.c_str(), box_text(kProductTitle).c_str(), MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
  }
}

bool Win32ThumbnailHost::show_share(size_t done, size_t total, std::string_view title, std::string_view line) {
  if (console_.present()) return true;
  if (!dialog_tried_) {
    dialog_tried_ = true;
    if (FAILED(CoCreateInstance(CLSID_ProgressDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IProgressDialog,
                                reinterpret_cast<void**>(&dialog_)))) {
      dialog_ = nullptr;
      return true;  // no dialog to show: the run goes on unseen, as before it had one
    }
    dialog_->SetTitle(box_text(title).c_str());
    dialog_->StartProgressDialog(nullptr, nullptr, PROGDLG_NORMAL | PROGDLG_AUTOTIME, nullptr);
  }
  if (!dialog_) return true;
  dialog_->SetProgress64(done, total);
  dialog_->SetLine(1, box_text(line).c_str(), FALSE, nullptr);
  const bool cancelled = dialog_->HasUserCancelled();
  if (cancelled || done == total) close_dialog();
  // A series that ran to its end lets the next one (the times read, then the thumbnails) open its own.
  if (!cancelled && done == total) dialog_tried_ = false;
  return !cancelled;
}

void Win32ThumbnailHost::close_dialog() {
  if (!dialog_) return;
  dialog_->StopProgressDialog();
  dialog_->Release();
  dialog_ = nullptr;
}

}  // namespace tavo
