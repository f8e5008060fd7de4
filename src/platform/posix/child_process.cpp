// Other programs started from the POSIX platform: found on PATH, started with an argument vector,
// never through a shell, so no folder name can become a command.
#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/file_descriptor.h"

namespace tavo {

namespace {

// Reads what the pipe holds now; false once it is at its end or broken.
bool read_available(int fd, std::string& output) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return got < 0 && errno == EAGAIN;
    }
  }
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

std::optional<std::string> find_program(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t end = folders.find(':');
    const std::string_view folder = folders.substr(0, end);
    // An empty entry means the current folder, as for the shell.
    std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
    candidate.append("/").append(name);
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (end == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(end + 1);
  }
}

ProgramRun run_program(const std::string& path, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment,
                       std::optional<std::chrono::milliseconds> time_limit) {
  ProgramRun run;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return run;
  const FileDescriptor output(ends[0]);
  pid_t pid = 0;
  {
    const FileDescriptor output_for_child(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output_for_child.get(), STDOUT_FILENO);
    // Dialog programs report harmless toolkit warnings there, which would only confuse the user.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto pointers = [](const std::vector<std::string>& texts) {
      std::vector<char*> list;
      for (const auto& text : texts) list.push_back(const_cast<char*>(text.c_str()));
      list.push_back(nullptr);
      return list;
    };
    // Tavo ignores SIGPIPE and SIGXFSZ to report them as write errors; the dialog programs get the
    // usual dispositions back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, pointers(arguments).data(),
                                  pointers(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return run;
  }
  run.started = true;

  // The process itself is watched, not the end of the pipe: a helper it starts may inherit the pipe
  // and hold it open long after the dialog has gone. Kernels before 5.3 have no process descriptor;
  // there the end of the pipe stands for the end of the program (poll skips a negative descriptor).
  // The system call itself: glibc 2.36 declares pidfd_open without C linkage for C++.
  const FileDescriptor process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  fcntl(output.get(), F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + time_limit.value_or(std::chrono::milliseconds(0));
  pollfd watched[2] = {{output.get(), POLLIN, 0}, {process.get(), POLLIN, 0}};
  bool stopped = false;
  for (;;) {
    int timeout = -1;
    if (time_limit) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    const int ready = poll(watched, 2, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      stopped = ready == 0;
      break;
    }
    if (watched[0].revents && !read_available(output.get(), run.output)) {
      watched[0].fd = -1;
      if (process.get() < 0) break;
    }
    if (watched[1].revents) {
      if (watched[0].fd >= 0) read_available(output.get(), run.output);
      break;
    }
  }
  if (stopped) kill(pid, SIGTERM);
  const int status = wait_for(pid);
  if (!stopped && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

}  // namespace tavo
