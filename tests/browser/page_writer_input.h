// The command line and list of the browser tests' page writers: "PAGE [--german]" and the non-empty
// lines of standard input.
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PageWriterInput {
  const char* page;
  bool german;
  std::vector<std::string> lines;
};

// The page's path, its language and the list's lines, or nothing after printing the usage line when
// the page's path is missing.
inline std::optional<PageWriterInput> read_page_writer_input(int argc, char** argv, std::string_view usage) {
  if (argc < 2) {
    std::cerr << usage;
    return std::nullopt;
  }
  PageWriterInput input{argv[1], argc > 2 && std::string_view(argv[2]) == "--german", {}};
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty()) input.lines.push_back(line);
  return input;
}
