// The options both programs take: [--subfolders] [--thumbnails] [--by-date | --by-name] [FOLDER], --help
// and --version.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/page_order.h"

namespace tavo {

struct CommandLine {
  enum class Action { run, help, version, bad_usage };
  Action action = Action::run;
  bool thumbnails = false;
  bool subfolders = false;
  PageOrder order = PageOrder::as_before;
  std::optional<std::string> folder;
  std::string problem;  // what is wrong, for bad_usage
};

// Reads the arguments after the program's name. "--" ends the options; an empty folder name, a second
// folder, an unknown option or --by-date with --by-name is bad usage; --help and --version win over everything after
// them.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// A Windows folder argument as it was typed. Windows' argument rules read the backslash before a
// closing quote as escaping it, so "E:\" arrives as E:" and "D:\Photos\" as D:\Photos"; as no Windows
// name can hold a quote, a trailing one is the backslash it was.
std::string windows_folder_argument(std::string_view folder);

// The one-line usage and the full help of the program called so; without_folder says in a sentence
// where the program looks when no folder is named.
std::string usage_text(std::string_view program);
std::string help_text(std::string_view program, std::string_view without_folder);

}  // namespace tavo
