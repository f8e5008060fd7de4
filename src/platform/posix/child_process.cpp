// Other programs started from the POSIX platform: found on PATH, started with an argument vector,
// never through a shell, so no folder name can become a command.
#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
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

// Starts the program with its standard input and output on these descriptors (-1: /dev/null) and
// its standard error on /dev/null; its process id, or -1 when it could not start.
pid_t start_program(const std::string& path, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, int input, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0)
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output >= 0)
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Dialog programs report harmless toolkit warnings there, which would only confuse the user.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Nothing else goes to the program: libvips dup()s the descriptor of each picture it reads without
  // close-on-exec, and a dialog started meanwhile would hold that picture open. glibc closes them
  // with close_range, or one by one where the kernel lacks it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  const auto pointers = [](const std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (const auto& text : texts) list.push_back(const_cast<char*>(text.c_str()));
    list.push_back(nullptr);
    return list;
  };
  // Tavo ignores SIGPIPE and SIGXFSZ to report them as write errors, and holds the termination
  // signals back for a thread of its own; the dialog programs get the usual dispositions back and
  // take Ctrl+C themselves.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int error =
      posix_spawn(&pid, path.c_str(), &actions, &attributes, pointers(arguments).data(), pointers(environment).data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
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
    pid = start_program(path, arguments, environment, -1, output_for_child.get());
    if (pid < 0) return run;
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

FedProgram::FedProgram(const std::string& path, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const FileDescriptor input_for_child(ends[0]);
  FileDescriptor input(ends[1]);
  pid_ = start_program(path, arguments, environment, input_for_child.get(), -1);
  if (pid_ < 0) return;
  input_ = std::move(input);
  // A program that stops reading must not stop the run, which only drops a step of the progress.
  fcntl(input_.get(), F_SETFL, O_NONBLOCK);
}

FedProgram::~FedProgram() {
  input_.reset();
  if (pid_ <= 0 || ended_) return;
  // A program that has left its input closed will not notice its end: it is stopped at once. The
  // others get a few seconds, which a progress window that closes itself at its end never needs
  // on an idle machine but may on a busy one.
  if (!input_closed_) {
    const FileDescriptor process(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
    if (process.get() >= 0) {
      pollfd watched = {process.get(), POLLIN, 0};
      while (poll(&watched, 1, 5000) < 0 && errno == EINTR) {
      }
    }
  }
  if (ended()) return;
  kill(pid_, SIGTERM);
  wait_for(pid_);
}

bool FedProgram::feed(std::string_view text) {
  if (!input_ || input_closed_) return false;
  for (;;) {
    const ssize_t written = write(input_.get(), text.data(), text.size());
    if (written >= 0) {
      given_ += static_cast<size_t>(written);
      return true;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return !ended();
    // EPIPE: nobody reads any more (SIGPIPE is ignored in this process).
    input_closed_ = true;
    return false;
  }
}

bool FedProgram::ended() {
  if (pid_ <= 0 || ended_) return true;
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == pid_) {
    ended_ = true;
    if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
  }
  return ended_;
}

bool FedProgram::has_read() {
  // What the pipe still holds was not read; the pipe keeps it after the program has ended, for as
  // long as this end is open.
  int unread = 0;
  if (!has_read_ && input_ && ioctl(input_.get(), FIONREAD, &unread) == 0)
    has_read_ = static_cast<size_t>(unread) < given_;
  return has_read_;
}

}  // namespace tavo
