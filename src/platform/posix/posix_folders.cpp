// Folders by path on POSIX, at any length: the opening of a folder or file whose path is longer than
// the kernel takes in one call, and the absolute form of a folder named by the user.
#include "platform/posix/posix_folders.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "text/paths.h"

namespace tavo {

FileDescriptor open_folder(std::string_view path) {
  FileDescriptor at;  // empty: relative to the current folder
  while (path.size() >= PATH_MAX) {
    // Cut at a separator within the limit; a name is at most NAME_MAX bytes, so there is one.
    size_t cut = path.rfind('/', PATH_MAX - 2);
    if (cut == std::string_view::npos) {
      errno = ENAMETOOLONG;
      return {};
    }
    const std::string stretch(path.substr(0, cut == 0 ? 1 : cut));  // "/" itself for the root
    FileDescriptor next(openat(at ? at.get() : AT_FDCWD, stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next) return {};
    at = std::move(next);
    path.remove_prefix(cut + 1);
  }
  const std::string rest = path.empty() ? std::string(".") : std::string(path);
  return FileDescriptor(openat(at ? at.get() : AT_FDCWD, rest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FileDescriptor open_file(std::string_view path, int flags) {
  if (path.size() < PATH_MAX) return FileDescriptor(open(std::string(path).c_str(), flags));
  const size_t name_at = path.rfind('/') + 1;  // a path this long has a separator
  const FileDescriptor folder = open_folder(path.substr(0, name_at));
  if (!folder) return {};
  return FileDescriptor(openat(folder.get(), std::string(path.substr(name_at)).c_str(), flags));
}

FileDescriptor open_regular_file(std::string_view path, std::string& error) {
  FileDescriptor file = open_file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info;
  if (!file || fstat(file.get(), &info) != 0) {
    error = std::strerror(errno);
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return {};
  }
  return file;
}

std::string absolute_folder(const std::string& folder) {
  if (char* resolved = realpath(folder.c_str(), nullptr)) {
    std::string path = with_trailing_separator(resolved, '/');
    std::free(resolved);
    return path;
  }
  if (errno != ENAMETOOLONG) return with_trailing_separator(folder, '/');
  // realpath stops at PATH_MAX; getcwd does not, so the folder is asked for its path from inside,
  // and the process goes back to where it was.
  std::string path = with_trailing_separator(folder, '/');
  const FileDescriptor target = open_folder(folder);
  const FileDescriptor here(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (target && here && fchdir(target.get()) == 0) {
    if (char* cwd = getcwd(nullptr, 0)) {
      path = with_trailing_separator(cwd, '/');
      std::free(cwd);
    }
    // Every path the run uses is absolute, so even a failed return would change nothing.
    [[maybe_unused]] const int back = fchdir(here.get());
  }
  return path;
}

}  // namespace tavo
