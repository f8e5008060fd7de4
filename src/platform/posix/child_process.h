// Other programs started from the POSIX platform: found on PATH, started with an argument vector,
// never through a shell, so no folder name can become a command.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/file_descriptor.h"

namespace tavo {

// The executable file of that name in the first folder of PATH that has one; nullopt when none has.
std::optional<std::string> find_program(std::string_view name);

struct ProgramRun {
  bool started = false;
  std::optional<int> exit_code;  // nullopt when it was stopped or ended by a signal
  std::string output;            // what it wrote to its standard output
};

// Runs the program with exactly these arguments (the first is its name) and environment (NAME=value
// each), standard input and error on /dev/null, and waits until it ends. With a time limit it is
// stopped (SIGTERM) when that passes.
ProgramRun run_program(const std::string& path, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment,
                       std::optional<std::chrono::milliseconds> time_limit = std::nullopt);

// A program that runs beside this one and reads what it is given on its standard input, as a
// progress window does. Started as run_program starts a program, but not waited for.
class FedProgram {
 public:
  FedProgram(const std::string& path, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment);
  FedProgram(const FedProgram&) = delete;
  FedProgram& operator=(const FedProgram&) = delete;
  // Ends its input and gives it a moment to end by itself; then it is stopped (SIGTERM).
  ~FedProgram();
  bool started() const { return pid_ > 0; }
  // Gives it the text (at most a pipe's atomic size, so it arrives whole or not at all) without
  // waiting: text it is not ready for is dropped. False once it no longer reads: it has ended or
  // closed its input.
  bool feed(std::string_view text);
  // Whether it has ended.
  bool ended();
  // Its exit code once it has ended; nullopt before, or when a signal ended it.
  std::optional<int> exit_code() const { return exit_code_; }
  // Whether it has taken any of the text it was given from its input.
  bool has_read();

 private:
  pid_t pid_ = -1;
  FileDescriptor input_;
  bool ended_ = false;
  bool input_closed_ = false;
  std::optional<int> exit_code_;
  size_t given_ = 0;  // bytes written to its input
  bool has_read_ = false;
};

}  // namespace tavo
