// What the POSIX program does with signals: a termination signal removes the temporary file being
// written before the process ends; a vanished reader of standard output and the file size limit
// become errors of the write that meets them instead of ending the process.
#pragma once

#include <signal.h>

namespace tavo {

// Installs the handlers of SIGHUP, SIGINT and SIGTERM and ignores SIGPIPE and SIGXFSZ; once, at start.
void set_up_signals();

// Holds the termination signals back while it lives, so that none falls between creating a
// temporary file and noting it, or between renaming it and forgetting it.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld();
  ~TerminationSignalsHeld();
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Notes the one temporary file that a termination signal removes: name, relative to the open
// folder. Call with the signals held; forget_temporary_file() when it is renamed or removed.
void note_temporary_file(int folder, const char* name);
void forget_temporary_file();

}  // namespace tavo
