// What the POSIX program does with signals: a termination signal removes the temporary file being
// written before the process ends; a vanished reader of standard output and the file size limit
// become errors of the write that meets them instead of ending the process.
#include "platform/posix/posix_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace tavo {

namespace {

constexpr int kTerminationSignals[] = {SIGHUP, SIGINT, SIGTERM};

// Read by the handler, so only plain data; written only while the signals are held.
int temporary_folder = -1;
char temporary_name[NAME_MAX + 1];
volatile sig_atomic_t have_temporary = 0;

sigset_t termination_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kTerminationSignals) sigaddset(&set, signal);
  return set;
}

extern "C" void remove_temporary_and_end(int signal) {
  if (have_temporary) unlinkat(temporary_folder, temporary_name, 0);
  // SA_RESETHAND has put back the default action, so the signal raised again ends the process as if
  // there had been no handler (the parent sees the signal); it arrives as the handler returns.
  raise(signal);
}

}  // namespace

void set_up_signals() {
  struct sigaction action {};
  action.sa_handler = remove_temporary_and_end;
  action.sa_mask = termination_signals();
  action.sa_flags = SA_RESETHAND;
  for (const int signal : kTerminationSignals) {
    // A signal ignored by whoever started the program (nohup) stays ignored.
    struct sigaction previous;
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
      sigaction(signal, &action, nullptr);
  }
  // Without these, a closed pipe on standard output or a file beyond `ulimit -f` would end the
  // process at once and silently, with the temporary file left behind.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

TerminationSignalsHeld::TerminationSignalsHeld() {
  const sigset_t set = termination_signals();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void note_temporary_file(int folder, const char* name) {
  temporary_folder = folder;
  std::strncpy(temporary_name, name, NAME_MAX);
  temporary_name[NAME_MAX] = '\0';
  have_temporary = 1;
}

void forget_temporary_file() { have_temporary = 0; }

}  // namespace tavo
