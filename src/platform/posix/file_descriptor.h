// An owned POSIX file descriptor, closed when it goes out of scope, and a whole read at an offset.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// Fills into with the file's bytes from offset on, going on after a short or interrupted read; how
// many it read (fewer only at the end of the file), or nullopt on an error. pread leaves the
// descriptor's position alone, so a reader that seeks may share the descriptor.
inline std::optional<size_t> read_fully_at(int fd, uint64_t offset, std::span<std::byte> into) {
  size_t filled = 0;
  while (filled < into.size()) {
    const ssize_t got = pread(fd, into.data() + filled, into.size() - filled, static_cast<off_t>(offset + filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  return filled;
}

}  // namespace tavo
