// The POSIX implementation of the platform: readdir, rename, the start folders and the clock.
#include "platform/posix/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "text/paths.h"

namespace tavo {

namespace {

Status os_error(int error) { return {std::strerror(error)}; }

// The absolute form of an existing folder; other paths are kept as given, so that the
// run reports them as the user wrote them.
std::string absolute_folder(const std::string& folder) {
  char* resolved = realpath(folder.c_str(), nullptr);
  if (!resolved) return with_trailing_separator(folder, '/');
  std::string path = with_trailing_separator(resolved, '/');
  std::free(resolved);
  return path;
}

std::optional<std::string> own_folder() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (size <= 0 || static_cast<size_t>(size) >= buffer.size()) return std::nullopt;
  buffer.resize(buffer.rfind('/', static_cast<size_t>(size)) + 1);
  return buffer;
}

// Writes to a hidden temporary file in the target's folder and renames it over the target.
class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(temporary_.c_str());
  }

  Status write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return os_error(errno);
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
  }

  // No fsync: rename over an existing file already makes ext4 and most other file systems
  // flush the data first, and the run must stay fast on large folders.
  Status commit() override {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return os_error(errno);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return os_error(errno);
    committed_ = true;
    return {};
  }

 private:
  int fd_;
  std::string temporary_, target_;
  bool committed_ = false;
};

mode_t default_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool PosixPlatform::user_prefers_german() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    return locale.substr(0, 2) == "de" &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  }
  return false;
}

std::vector<std::string> PosixPlatform::start_folders() {
  if (folder_) return {absolute_folder(*folder_)};
  std::vector<std::string> folders;
  if (char* cwd = getcwd(nullptr, 0)) {
    folders.push_back(with_trailing_separator(cwd, '/'));
    std::free(cwd);
  }
  if (auto own = own_folder(); own && (folders.empty() || folders.front() != *own)) folders.push_back(*own);
  return folders;
}

LocalTime PosixPlatform::now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

Status PosixPlatform::list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return os_error(errno);
  const int dir_fd = dirfd(dir);
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    bool is_directory = entry->d_type == DT_DIR;
    // Links and file systems without types need a look at what the entry names.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info;
      is_directory = fstatat(dir_fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    visit(DirEntry{entry->d_name, is_directory});
    errno = 0;
  }
  const int error = errno;
  closedir(dir);
  return error ? os_error(error) : Status{};
}

CreatedFile PosixPlatform::create(const std::string& file, bool reset_attributes) {
  // Without the reset, a write-protected old file is left alone, as on Windows.
  struct stat info;
  if (!reset_attributes && stat(file.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR))
    return {nullptr, os_error(EACCES)};

  const size_t name_at = file.rfind('/') + 1;  // 0 for a bare name
  std::string temporary = file.substr(0, name_at) + "." + file.substr(name_at) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return {nullptr, os_error(errno)};
  fchmod(fd, default_file_mode());
  return {std::make_unique<PosixOutputFile>(fd, std::move(temporary), file), {}};
}

}  // namespace tavo
