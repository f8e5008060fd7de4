// Writes a folders' page for the browser tests from a list on standard input, until the run over a
// tree writes it: the top's name on the first line, then one line per folder, "PICTURES<TAB>COVER<TAB>PATH"
// (bytes as they are, names that are not UTF-8 included). Usage: write_folders_page PAGE [--german]
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "file_sink.h"
#include "page/folders_page.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: write_folders_page PAGE [--german] < LIST\n";
    return 2;
  }
  const bool german = argc > 2 && std::string(argv[2]) == "--german";
  std::string top;
  std::getline(std::cin, top);
  std::vector<tavo::FolderPageEntry> folders;
  for (std::string line; std::getline(std::cin, line);) {
    const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
    if (second == std::string::npos) continue;
    folders.push_back(
        {line.substr(second + 1), std::stoul(line.substr(0, tab)), line.substr(tab + 1, second - tab - 1)});
  }
  FileSink file(argv[1]);
  tavo::LineWriter out(file);
  tavo::write_folders_page(out, top, folders, german, [] { return tavo::LocalTime{2024, 3, 5, 9, 7}; });
  return out.finish().ok() ? 0 : 1;
}
