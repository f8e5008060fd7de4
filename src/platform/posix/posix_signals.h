// What the POSIX program does with signals: a termination signal removes every temporary file that
// exists before the process ends (or, once a run over a tree asked for it, asks that run to stop); a vanished reader of
// standard output and the file size limit become errors of the write that meets them instead of ending the process.
#pragma once

#include <signal.h>

namespace tavo {

// Once, at start, before any other thread: holds SIGHUP, SIGINT and SIGTERM back in every thread
// (threads started later inherit that) and starts the one thread that takes them; ignores SIGPIPE
// and SIGXFSZ. A termination signal that whoever started the program ignores stays ignored.
void set_up_signals();

// From this call on, the first termination signal no longer ends the process: it is noted for
// stop_was_requested, so that a run over a tree can stop between two pages. A second one ends the
// process as before, for a run that is stuck.
void take_termination_signals_as_stop();
bool stop_was_requested();

// Temporary files go through these three calls, which the thread taking termination signals excludes:
// so when a signal comes, every temporary file that exists is a noted one, and it is removed before
// the process ends by the signal. Names are relative to the open folder.
//
// Creates the file exclusively with mode 0600 and notes it; the descriptor, or -1 with errno set.
int create_temporary_file(int folder, const char* name);
// Renames the noted file over the target and forgets it; 0, or -1 with errno set.
int rename_temporary_file(int folder, const char* name, const char* target);
// Removes the noted file and forgets it.
void remove_temporary_file(int folder, const char* name);

}  // namespace tavo
