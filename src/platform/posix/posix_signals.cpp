// What the POSIX program does with signals: a termination signal removes every temporary file that
// exists before the process ends (or, once a run over a tree asked for it, asks that run to stop); a vanished reader of
// standard output and the file size limit become errors of the write that meets them instead of ending the process.
//
// The termination signals are held back in every thread and taken by a thread of its own with
// sigwait. That thread is an ordinary one, so it can take the lock that also guards creating,
// renaming and removing temporary files: no signal falls between creating a file and noting it,
// whichever thread creates it, and none can be taken by a thread that is in the middle of that.
#include "platform/posix/posix_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

namespace {

constexpr int kTerminationSignals[] = {SIGHUP, SIGINT, SIGTERM};

// Both are never destroyed: a signal may come while the process runs its exit handlers.
std::mutex& temporaries_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The temporary files that exist: folder descriptor and name.
std::vector<std::pair<int, std::string>>& temporaries() {
  static auto* files = new std::vector<std::pair<int, std::string>>;
  return *files;
}

void forget(int folder, const char* name) {
  std::erase_if(temporaries(), [&](const auto& file) { return file.first == folder && file.second == name; });
}

// The termination signals this program takes: those that whoever started it did not ignore.
sigset_t taken_signals;

// Whether the first termination signal asks the run to stop, and whether one did.
std::atomic<bool> signal_is_stop{false};
std::atomic<bool> stop_requested{false};

[[noreturn]] void* take_termination_signals(void*) {
  int signal = 0;
  for (;;) {
    if (sigwait(&taken_signals, &signal) != 0) continue;
    if (!signal_is_stop.load() || stop_requested.exchange(true)) break;
  }
  // The lock stays taken until the process ends, so no new temporary file appears meanwhile.
  temporaries_lock().lock();
  for (const auto& [folder, name] : temporaries()) unlinkat(folder, name.c_str(), 0);
  // The default action, let through to this thread alone, ends the process as if there had been no
  // handler: the parent sees the signal.
  ::signal(signal, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal);
  raise(signal);
  pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + signal);  // only for the compiler: the signal has ended the process
}

}  // namespace

void set_up_signals() {
  sigemptyset(&taken_signals);
  for (const int signal : kTerminationSignals) {
    // A signal ignored by whoever started the program (nohup) stays ignored.
    struct sigaction previous;
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) sigaddset(&taken_signals, signal);
  }
  if (!sigisemptyset(&taken_signals)) {
    pthread_sigmask(SIG_BLOCK, &taken_signals, nullptr);
    // Without the thread the signals keep their default action: they end the process at once.
    pthread_t thread;
    if (pthread_create(&thread, nullptr, take_termination_signals, nullptr) == 0)
      pthread_detach(thread);
    else
      pthread_sigmask(SIG_UNBLOCK, &taken_signals, nullptr);
  }
  // Without these, a closed pipe on standard output or a file beyond `ulimit -f` would end the
  // process at once and silently, with the temporary file left behind.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void take_termination_signals_as_stop() { signal_is_stop.store(true); }

bool stop_was_requested() { return stop_requested.load(); }

int create_temporary_file(int folder, const char* name) {
  const std::lock_guard lock(temporaries_lock());
  const int file = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file >= 0) temporaries().emplace_back(folder, name);
  return file;
}

int rename_temporary_file(int folder, const char* name, const char* target) {
  const std::lock_guard lock(temporaries_lock());
  if (renameat(folder, name, folder, target) != 0) return -1;
  forget(folder, name);
  return 0;
}

void remove_temporary_file(int folder, const char* name) {
  const std::lock_guard lock(temporaries_lock());
  unlinkat(folder, name, 0);
  forget(folder, name);
}

}  // namespace tavo
