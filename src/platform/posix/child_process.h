// Other programs started from the POSIX platform: found on PATH, started with an argument vector,
// never through a shell, so no folder name can become a command.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace tavo
