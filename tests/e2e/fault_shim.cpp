// Preloaded into the Linux program by the end-to-end tests to bring about faults that a real folder
// cannot be made to show on cue; everything else stays the real system's.
//   TAVO_SHIM_READDIR_FAILS_AFTER=N  readdir reports an I/O error after N entries, as a failing disk would;
//   TAVO_SHIM_SIGNAL_AT_FSYNC=S      the first fsync of a file whose path holds "pictures.html" (the
//                                    page's temporary file) sends signal S to the process, so that the
//                                    signal arrives while the page is being written. Under Wine,
//                                    FlushFileBuffers is such an fsync, and SIGKILL ends Tavo.exe as
//                                    TerminateProcess would. The call then waits for the signal
//                                    to end the process, as a slow disk would keep it waiting;
//   TAVO_SHIM_FOLDER_FSYNC_FAILS=1     every fsync of a folder fails with EIO, as on a failing disk;
//   TAVO_SHIM_SLOW_TEMPORARY_MS=N      creating a hidden file (a temporary one) takes N ms more, after
//                                    the file exists, so that a signal is likely to fall just there.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>

namespace {

int setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : -1;
}

std::string path_of(int fd) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = readlink(link.c_str(), path, sizeof path);
  return size > 0 ? std::string(path, static_cast<size_t>(size)) : std::string();
}

template <typename Function>
Function next_definition(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" dirent* readdir(DIR* dir) {
  static const auto real = next_definition<dirent* (*)(DIR*)>("readdir");
  static const int fails_after = setting("TAVO_SHIM_READDIR_FAILS_AFTER");
  static int entries = 0;
  if (fails_after >= 0 && entries++ >= fails_after) {
    errno = EIO;
    return nullptr;
  }
  return real(dir);
}

extern "C" int fsync(int fd) {
  static const auto real = next_definition<int (*)(int)>("fsync");
  static const int signal_number = setting("TAVO_SHIM_SIGNAL_AT_FSYNC");
  static const bool folder_fails = setting("TAVO_SHIM_FOLDER_FSYNC_FAILS") > 0;
  static bool sent = false;
  if (signal_number > 0 && !sent && path_of(fd).find("pictures.html") != std::string::npos) {
    sent = true;
    kill(getpid(), signal_number);
    // A signal that another thread takes needs a moment to end the process.
    for (int waited = 0; waited < 30; ++waited) sleep(1);
  }
  struct stat info;
  if (folder_fails && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

extern "C" int openat(int folder, const char* name, int flags, ...) {
  static const auto real = next_definition<int (*)(int, const char*, int, ...)>("openat");
  static const int slow_ms = setting("TAVO_SHIM_SLOW_TEMPORARY_MS");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  const int result = real(folder, name, flags, mode);
  if (slow_ms > 0 && result >= 0 && (flags & O_CREAT) && name[0] == '.')
    usleep(static_cast<useconds_t>(slow_ms) * 1000);
  return result;
}
