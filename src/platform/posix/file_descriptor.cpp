// An owned POSIX file descriptor, closed when it goes out of scope.
#include "platform/posix/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace tavo {

int FileDescriptor::reset() {
  if (fd_ < 0) return 0;
  const int result = close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

}  // namespace tavo
