// The Win32 implementation of the platform: language, own folder, clock, time zone, folder listing and
// files read; output files are win32_output_file.cpp's.
#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32_output_file.h"
#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"
#include "text/paths.h"
#include "text/utf8.h"
#include "values/file_time.h"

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

// A file on disk read at offsets given with each ReadFile, so that the reader may go back and forth
// and no position is shared. Opened shared, so that a program that has the file open is not disturbed.
class Win32InputFile final : public InputFile {
 public:
  Win32InputFile(FileHandle file, uint64_t size, uint64_t modified_ticks)
      : file_(std::move(file)), size_(size), modified_ticks_(modified_ticks) {}

  uint64_t size() const override { return size_; }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    size_t filled = 0;
    while (filled < into.size()) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + filled);
      at.OffsetHigh = static_cast<DWORD>((offset + filled) >> 32);
      const DWORD wanted = static_cast<DWORD>(std::min<size_t>(into.size() - filled, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(file_.get(), into.data() + filled, wanted, &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        return std::nullopt;
      }
      if (got == 0) break;
      filled += got;
    }
    return filled;
  }
  std::optional<int64_t> modified_milliseconds() override {
    // Floor division, as a time before 1970 is negative.
    const int64_t nanoseconds = nanoseconds_from_filetime(modified_ticks_);
    return nanoseconds / 1'000'000 - (nanoseconds % 1'000'000 < 0 ? 1 : 0);
  }

 private:
  FileHandle file_;
  uint64_t size_, modified_ticks_;
};

// 100 ns ticks from 1601 to 1970.
constexpr int64_t kTicksTo1970 = 116'444'736'000'000'000;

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

std::unique_ptr<InputFile> Win32Platform::open_for_reading(const std::string& file) {
  FileHandle opened(CreateFileW(file_system_path(file).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr));
  // A device or pipe under a picture's name could keep the reader waiting for bytes.
  BY_HANDLE_FILE_INFORMATION info;
  if (!opened || GetFileType(opened.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(opened.get(), &info))
    return nullptr;
  const uint64_t size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  const uint64_t modified = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  return std::make_unique<Win32InputFile>(std::move(opened), size, modified);
}

int Win32Platform::utc_offset_minutes(int64_t utc_seconds) {
  // SYSTEMTIME spans the years 1601 to 30827; an instant outside them has no local time here.
  const int64_t ticks = utc_seconds * 10'000'000 + kTicksTo1970;
  if (utc_seconds < -kTicksTo1970 / 10'000'000 || utc_seconds > 900'000'000'000 || ticks < 0) return 0;
  const FILETIME as_filetime{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&as_filetime, &utc)) return 0;
  // The dynamic zone information carries the rules of summer time year by year, where the system
  // keeps them; the plain call with no zone applies this year's rules to every year. The zone is read
  // once. Its rules for the year are taken with GetTimeZoneInformationForYear rather than handed to
  // SystemTimeToTzSpecificLocalTimeEx, which Wine does not implement (it ends the program).
  static DYNAMIC_TIME_ZONE_INFORMATION zone;
  static const bool dynamic = GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
  TIME_ZONE_INFORMATION year_rules;
  const bool has_year_rules = dynamic && GetTimeZoneInformationForYear(utc.wYear, &zone, &year_rules);
  if (!SystemTimeToTzSpecificLocalTime(has_year_rules ? &year_rules : nullptr, &utc, &local)) return 0;
  FILETIME local_filetime;
  if (!SystemTimeToFileTime(&local, &local_filetime)) return 0;
  const int64_t local_ticks =
      static_cast<int64_t>((uint64_t{local_filetime.dwHighDateTime} << 32) | local_filetime.dwLowDateTime);
  return static_cast<int>((local_ticks - ticks) / (60 * 10'000'000));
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
