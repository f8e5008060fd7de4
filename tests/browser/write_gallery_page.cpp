// Writes a gallery page for the browser tests from a list on standard input, one file per line in
// page order: "NAME", or "NAME<TAB>CLIP" for a Live Photo with its clip, whose pairing is the
// listing's work and is tested with it (bytes as they are, names that are not UTF-8 included).
// Usage: write_gallery_page PAGE [--german]
#include <iostream>
#include <string>
#include <vector>

#include "file_sink.h"
#include "page/gallery_page.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: write_gallery_page PAGE [--german] < LIST\n";
    return 2;
  }
  const bool german = argc > 2 && std::string(argv[2]) == "--german";
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty()) lines.push_back(line);
  std::vector<tavo::GalleryFile> files;
  for (const std::string& line : lines) {
    const size_t tab = line.find('\t');
    const std::string_view name = std::string_view(line).substr(0, tab);
    const std::string_view clip =
        tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1);
    files.push_back({name, tavo::media_kind(name), clip});
  }
  FileSink file(argv[1]);
  tavo::LineWriter out(file);
  tavo::write_gallery_page(out, files, german, [] { return tavo::LocalTime{2024, 3, 5, 9, 7}; });
  return out.finish().ok() ? 0 : 1;
}
