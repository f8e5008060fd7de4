// Folders by path on POSIX, at any length: an owned descriptor, the opening of a folder or file whose
// path is longer than the kernel takes in one call, and the absolute form of a folder named by the user.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tavo {

// Owns a file descriptor; -1 stands for none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives up ownership, as fdopendir takes it.
  int release() { return std::exchange(fd_, -1); }
  // Closes now; the error number of a failed close, else 0.
  int reset();

 private:
  int fd_ = -1;
};

// Opens the folder for reading; on failure the descriptor is empty and errno says why. A path of
// PATH_MAX bytes or more, which the kernel refuses whole, is opened a stretch at a time, each
// stretch relative to the folder before it.
FileDescriptor open_folder(std::string_view path);

// Opens a file with these flags of open(2), also one whose path is PATH_MAX bytes or more: its
// folder is then opened as open_folder does, and the file relative to it.
FileDescriptor open_file(std::string_view path, int flags);

// The absolute, resolved form of an existing folder, also beyond PATH_MAX, ending with '/'. Any
// other path is kept as given (plus '/'), so that the error about it shows it as the user wrote it.
std::string absolute_folder(const std::string& folder);

}  // namespace tavo
