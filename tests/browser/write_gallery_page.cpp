// Writes a gallery page for the browser tests from a list on standard input, one file per line in
// page order: "NAME", or "NAME<TAB>CLIP" for a Live Photo with its clip, whose pairing is the
// listing's work and is tested with it (bytes as they are, names that are not UTF-8 included).
// Usage: write_gallery_page PAGE [--german]
#include <optional>
#include <string>
#include <vector>

#include "file_sink.h"
#include "page/gallery_page.h"
#include "page_writer_input.h"

int main(int argc, char** argv) {
  const std::optional<PageWriterInput> input =
      read_page_writer_input(argc, argv, "usage: write_gallery_page PAGE [--german] < LIST\n");
  if (!input) return 2;
  std::vector<tavo::GalleryFile> files;
  for (const std::string& line : input->lines) {
    const size_t tab = line.find('\t');
    const std::string_view name = std::string_view(line).substr(0, tab);
    const std::string_view clip =
        tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1);
    files.push_back({name, tavo::media_kind(name), clip});
  }
  FileSink file(input->page);
  tavo::LineWriter out(file);
  tavo::write_gallery_page(out, files, input->german, [] { return tavo::LocalTime{2024, 3, 5, 9, 7}; });
  return out.finish().ok() ? 0 : 1;
}
