// Writes a page made by date for the browser tests and the page benchmark from a list on standard
// input, one entry per line in timeline order: "DAY<TAB>HHMM<TAB>NAME" or "...<TAB>NAME<TAB>CLIP" for a
// Live Photo, where DAY counts days since 1970-01-01 or is "-" for an undated entry; consecutive
// entries of one day stand under one heading. The timeline's order is tested with its own code, so
// the page is given one here (names as bytes, not UTF-8 ones included).
// Usage: write_timeline_page PAGE [--german]
#include <iostream>
#include <string>
#include <vector>

#include "file_sink.h"
#include "page/timeline_page.h"

namespace {

std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
    fields.push_back(line.substr(0, tab));
  fields.push_back(line);
  return fields;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: write_timeline_page PAGE [--german] < LIST\n";
    return 2;
  }
  const bool german = argc > 2 && std::string(argv[2]) == "--german";
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty()) lines.push_back(line);
  std::vector<tavo::GalleryFile> files;
  tavo::Timeline timeline;
  for (const std::string& line : lines) {
    const std::vector<std::string_view> fields = fields_of(line);
    if (fields.size() < 3) {
      std::cerr << "write_timeline_page: a line needs a day, a time and a name\n";
      return 2;
    }
    const bool undated = fields[0] == "-";
    const int32_t day = undated ? 0 : std::stoi(std::string(fields[0]));
    const int minutes =
        undated ? 0 : std::stoi(std::string(fields[1].substr(0, 2))) * 60 + std::stoi(std::string(fields[1].substr(2)));
    const std::string_view clip = fields.size() > 3 ? fields[3] : std::string_view();
    const auto at = static_cast<uint32_t>(files.size());
    files.push_back({fields[2], tavo::media_kind(fields[2]), clip});
    timeline.entries.push_back({at, int64_t{day} * 86400 + minutes * 60, 0, 0});
    if (!timeline.days.empty() && timeline.days.back().undated == undated &&
        timeline.days.back().days_since_epoch == day)
      ++timeline.days.back().count;
    else
      timeline.days.push_back({day, undated, at, 1});
  }
  FileSink file(argv[1]);
  tavo::LineWriter out(file);
  tavo::write_timeline_page(out, files, timeline, german, [] { return tavo::LocalTime{2024, 3, 5, 9, 7}; });
  return out.finish().ok() ? 0 : 1;
}
