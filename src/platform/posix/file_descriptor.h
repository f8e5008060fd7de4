// An owned POSIX file descriptor, closed when it goes out of scope.
#pragma once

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

}  // namespace tavo
