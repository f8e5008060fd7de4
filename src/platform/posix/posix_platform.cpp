// The POSIX implementation of the platform: readdir, rename, the start folders and the clock.
#include "platform/posix/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/posix/posix_folders.h"
#include "platform/posix/posix_signals.h"
#include "session/locale_language.h"
#include "text/paths.h"

namespace tavo {

namespace {

Status os_error(int error) { return {std::strerror(error)}; }

std::optional<std::string> own_folder() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (size <= 0 || static_cast<size_t>(size) >= buffer.size()) return std::nullopt;
  buffer.resize(buffer.rfind('/', static_cast<size_t>(size)) + 1);
  return buffer;
}

// Writes to a hidden temporary file in the target's folder and renames it over the target. Every
// name is taken relative to the open folder, so a path of any length works, and the file, the
// rename and the folder are flushed in turn: after a power cut the folder holds the old file or the
// new one, whole.
class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(FileDescriptor folder, FileDescriptor file, std::string temporary, std::string target)
      : folder_(std::move(folder)),
        file_(std::move(file)),
        temporary_(std::move(temporary)),
        target_(std::move(target)) {}
  ~PosixOutputFile() override {
    file_.reset();
    if (!committed_) remove_temporary_file(folder_.get(), temporary_.c_str());
  }

  Status write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(file_.get(), bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return os_error(errno);
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
  }

  CommitStatus commit() override {
    if (fsync(file_.get()) != 0) return {os_error(errno)};
    if (const int error = file_.reset()) return {os_error(error)};
    if (rename_temporary_file(folder_.get(), temporary_.c_str(), target_.c_str()) != 0) return {os_error(errno)};
    committed_ = true;
    // Some file systems cannot flush a folder (EINVAL); they keep no separate folder data to lose.
    if (fsync(folder_.get()) != 0 && errno != EINVAL) return {os_error(errno), true};
    return {};
  }

 private:
  FileDescriptor folder_, file_;
  std::string temporary_, target_;  // names in folder_
  bool committed_ = false;
};

// A regular file read with pread, which keeps no position, so that the reader may go back and forth.
class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(FileDescriptor file, const struct stat& info)
      : file_(std::move(file)),
        size_(static_cast<uint64_t>(info.st_size)),
        modified_(int64_t{info.st_mtim.tv_sec} * 1000 + info.st_mtim.tv_nsec / 1'000'000) {}

  uint64_t size() const override { return size_; }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    return read_fully_at(file_.get(), offset, into);
  }
  std::optional<int64_t> modified_milliseconds() override { return modified_; }

 private:
  FileDescriptor file_;
  uint64_t size_;
  int64_t modified_;
};

// The mode a new file gets: umask can only be read by setting it, and the setting is the whole
// process's, so this runs once, before any other thread could create a file meanwhile.
mode_t default_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A fresh hidden name beside the target, like mkstemp's, created in the open folder. It is the
// target's name between a dot and a dot with six random letters, the target's name cut where the
// whole would be longer than a name can be (at the start of a character, for UTF-8 names).
FileDescriptor create_temporary(int folder, const std::string& target, std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kRandomLetters = 6;
  size_t kept = std::min(target.size(), size_t{NAME_MAX} - kRandomLetters - 2);
  while (kept > 0 && kept < target.size() && (static_cast<unsigned char>(target[kept]) & 0xC0) == 0x80) --kept;
  std::string stem = ".";
  stem.append(target, 0, kept).push_back('.');
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem;
    for (size_t i = 0; i < kRandomLetters; ++i) name.push_back(kLetters[arc4random_uniform(sizeof kLetters - 1)]);
    FileDescriptor file(create_temporary_file(folder, name.c_str()));
    if (file || errno != EEXIST) return file;
  }
  return {};
}

// Whether a folder in the folder own is where another file system is mounted, or a folder bound
// there (mount --bind, which may be the tree's own top): a mount point, as Windows has them, which
// may lead back up the tree or onto another disk. A folder on another device than its parent is one
// (as find -xdev has it); a bind mount of a folder of the same device is told by the kernel's mark of
// a mount's root (Linux 5.8 on), where the kernel gives it.
bool is_mount_point_below(const struct statx& own, const struct statx& folder) {
  if (folder.stx_dev_major != own.stx_dev_major || folder.stx_dev_minor != own.stx_dev_minor) return true;
  return (folder.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (folder.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

}  // namespace

PosixPlatform::PosixPlatform() : new_file_mode_(default_file_mode()) {
  set_up_signals();
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    fixed_time_ = source_date_epoch_time(epoch);
    if (!fixed_time_)
      std::fprintf(stderr, "tavo: %.*s\n", int(kSourceDateEpochIgnored.size()), kSourceDateEpochIgnored.data());
  }
}

bool PosixPlatform::user_prefers_german() {
  const auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  return locale_is_german(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

std::vector<std::string> PosixPlatform::start_folders() {
  std::vector<std::string> folders;
  if (char* cwd = getcwd(nullptr, 0)) {
    folders.push_back(with_trailing_separator(cwd, '/'));
    std::free(cwd);
  }
  if (auto own = own_folder(); own && (folders.empty() || folders.front() != *own)) folders.push_back(*own);
  return folders;
}

LocalTime PosixPlatform::now() {
  if (fixed_time_) return *fixed_time_;
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

void PosixPlatform::take_stop_requests() { take_termination_signals_as_stop(); }

bool PosixPlatform::stop_requested() { return stop_was_requested(); }

Status PosixPlatform::list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) {
  FileDescriptor opened = open_folder(folder);
  if (!opened) return os_error(errno);
  DIR* dir = fdopendir(opened.get());
  if (!dir) return os_error(errno);
  opened.release();
  const int dir_fd = dirfd(dir);
  struct statx own;
  const bool own_known = statx(dir_fd, "", AT_EMPTY_PATH, STATX_TYPE, &own) == 0;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    bool is_directory = entry->d_type == DT_DIR;
    bool is_link = entry->d_type == DT_LNK;
    bool is_mount_point = false;
    // A folder needs a look at itself, to tell a mount point, and so does an entry of a file system
    // without types; "." and ".." are never another name, and d_type alone tells a file.
    const std::string_view name = entry->d_name;
    struct statx info;
    if ((is_directory || entry->d_type == DT_UNKNOWN) && name != "." && name != ".." &&
        statx(dir_fd, entry->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) == 0) {
      is_link = S_ISLNK(info.stx_mode);
      is_directory = S_ISDIR(info.stx_mode);
      is_mount_point = is_directory && own_known && is_mount_point_below(own, info);
    }
    // A link is a folder when what it names is one.
    struct stat named;
    if (is_link) is_directory = fstatat(dir_fd, entry->d_name, &named, 0) == 0 && S_ISDIR(named.st_mode);
    visit(DirEntry{entry->d_name, is_directory, is_link || is_mount_point});
    errno = 0;
  }
  // readdir ends with errno untouched at the end of the folder, and sets it when reading failed.
  const int error = errno;
  closedir(dir);
  return error ? os_error(error) : Status{};
}

CreatedFile PosixPlatform::create(const std::string& file, bool reset_attributes) {
  const size_t name_at = file.rfind('/') + 1;  // 0 for a bare name
  const std::string target = file.substr(name_at);
  FileDescriptor folder = open_folder(name_at ? std::string_view(file).substr(0, name_at) : ".");
  if (!folder) return {nullptr, os_error(errno)};

  // The new file gets the old one's permission bits, so a page shared with a few keeps its readers.
  // Without the reset, a write-protected old file is left alone, as on Windows; with it, the new
  // file is writable by its owner again, as the attribute reset leaves it on Windows.
  mode_t mode = new_file_mode_;
  struct stat old;
  if (fstatat(folder.get(), target.c_str(), &old, 0) == 0) {
    if (!reset_attributes && !(old.st_mode & S_IWUSR)) return {nullptr, os_error(EACCES)};
    mode = (old.st_mode & 0777) | S_IWUSR;
  }
  std::string temporary;
  FileDescriptor out = create_temporary(folder.get(), target, temporary);
  if (!out) return {nullptr, os_error(errno)};
  fchmod(out.get(), mode);
  return {std::make_unique<PosixOutputFile>(std::move(folder), std::move(out), std::move(temporary), target), {}};
}

std::unique_ptr<InputFile> PosixPlatform::open_for_reading(const std::string& file) {
  std::string error;
  FileDescriptor opened = open_regular_file(file, error);
  struct stat info;
  if (!opened || fstat(opened.get(), &info) != 0) return nullptr;
  return std::make_unique<PosixInputFile>(std::move(opened), info);
}

int PosixPlatform::utc_offset_minutes(int64_t utc_seconds) {
  const std::time_t instant = static_cast<std::time_t>(utc_seconds);
  std::tm local{};
  if (!localtime_r(&instant, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace tavo
