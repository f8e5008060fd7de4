// Small helpers shared by the Win32 platform files: owned handles, error texts, file-system paths,
// the console's stop requests.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace tavo {

// Owns a handle and closes it as its traits say; Traits::invalid() stands for none.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::invalid())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, Traits::invalid());
    }
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::invalid(); }
  // Closes the handle now; false when the system reports that closing failed.
  bool reset() {
    const bool closed = handle_ == Traits::invalid() || Traits::close(handle_);
    handle_ = Traits::invalid();
    return closed;
  }

 private:
  Handle handle_ = Traits::invalid();
};

// File handles use INVALID_HANDLE_VALUE for none, unlike most other handles.
struct FileTraits {
  using Handle = HANDLE;
  static Handle invalid() { return INVALID_HANDLE_VALUE; }
  static bool close(Handle handle) { return CloseHandle(handle); }
};
struct FindTraits {
  using Handle = HANDLE;
  static Handle invalid() { return INVALID_HANDLE_VALUE; }
  static bool close(Handle handle) { return FindClose(handle); }
};
struct KeyTraits {
  using Handle = HKEY;
  static Handle invalid() { return nullptr; }
  static bool close(Handle handle) { return RegCloseKey(handle) == ERROR_SUCCESS; }
};
struct LibraryTraits {
  using Handle = HMODULE;
  static Handle invalid() { return nullptr; }
  static bool close(Handle handle) { return FreeLibrary(handle); }
};
using FileHandle = UniqueHandle<FileTraits>;
using FindHandle = UniqueHandle<FindTraits>;
using KeyHandle = UniqueHandle<KeyTraits>;
using LibraryHandle = UniqueHandle<LibraryTraits>;

// The system's message for an error code, as UTF-8 without the trailing line end.
Status system_error(DWORD code);

// The path as the W file functions take it: UTF-16, in the extended-length form, so that a path
// longer than 260 characters still works and is never cut.
std::wstring file_system_path(std::string_view path);

// The console control handler of a run over a tree. Ctrl+C, Ctrl+Break and closing the console ask
// the run to stop (the system ends the process anyway a few seconds after its console is closed),
// and the first such request is noted (stop_was_requested) and handled. A later one
// is left to the system's own handler, which ends the process at once, as a second Ctrl+C does on
// Linux: a run stuck on a hung network share can still be ended. Its temporary files go with it, as
// they are marked to be deleted when closed. It runs on a thread the system starts for it.
BOOL WINAPI note_stop_request(DWORD event);
bool stop_was_requested();

}  // namespace tavo
