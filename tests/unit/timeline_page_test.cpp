// The page made by date: golden pages in both languages, the day headings, the marker a later run
// looks for, and names that must stay data in the page's script whatever their bytes.
#include "page/timeline_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "golden.h"
#include "page/day_heading.h"

namespace tavo {
namespace {

class MemoryFile : public ByteSink {
 public:
  std::string bytes;
  Status write(std::string_view text) override {
    bytes.append(text);
    return {};
  }
};

// One entry of a fixture: its file, and its day and wall-clock time (no day: undated).
struct DatedFile {
  GalleryFile file;
  std::optional<int32_t> day;
  int hour = 0, minute = 0;
};

// The timeline of entries given in timeline order, consecutive entries of one day under one heading.
Timeline timeline_of(const std::vector<DatedFile>& files) {
  Timeline timeline;
  for (uint32_t i = 0; i < files.size(); ++i) {
    const DatedFile& f = files[i];
    const int64_t local = int64_t{f.day.value_or(0)} * 86400 + f.hour * 3600 + f.minute * 60;
    timeline.entries.push_back({i, local, 0, 120});
    const bool same_day = !timeline.days.empty() && timeline.days.back().undated == !f.day &&
                          (!f.day || timeline.days.back().days_since_epoch == *f.day);
    if (same_day)
      ++timeline.days.back().count;
    else
      timeline.days.push_back({f.day.value_or(0), !f.day, i, 1});
  }
  return timeline;
}

std::string page_of(const std::vector<DatedFile>& dated, bool german = false) {
  std::vector<GalleryFile> files;
  for (const DatedFile& f : dated) files.push_back(f.file);
  MemoryFile file;
  LineWriter out(file);
  write_timeline_page(out, files, timeline_of(dated), german, [] { return LocalTime{2024, 3, 5, 9, 7}; });
  EXPECT_TRUE(out.finish().ok());
  return file.bytes;
}

// A phone's roll over two days and a file without any time: a picture, a HEIC, a video after midnight,
// a Live Photo, and a scan that closes the page.
TEST(TimelinePage, MatchesTheGoldenPagesInBothLanguages) {
  const std::vector<DatedFile> roll = {
      {{"IMG_0001.JPG", MediaKind::picture, {}}, 20253, 18, 0},
      {{"IMG_0002.HEIC", MediaKind::heif_photo, {}}, 20253, 18, 5},
      {{"IMG_0003.MOV", MediaKind::video, {}}, 20254, 0, 30},
      {{"IMG_0004.JPG", MediaKind::picture, "IMG_0004.MOV"}, 20254, 9, 12},
      {{"Scan 1.png", MediaKind::picture, {}}, std::nullopt},
  };
  expect_golden(page_of(roll), "timeline_page_en.html");
  expect_golden(page_of(roll, true), "timeline_page_de.html");
}

TEST(TimelinePage, NamesEachDayInThePagesLanguage) {
  struct Case {
    int32_t day;
    std::string_view english, german;
  };
  const Case cases[] = {
      {20253, "Saturday, 14 June 2025", "Samstag, 14. Juni 2025"},
      {19782, "Thursday, 29 February 2024", "Donnerstag, 29. Februar 2024"},
      {20148, "Saturday, 1 March 2025", "Samstag, 1. M\xC3\xA4rz 2025"},
      {-1, "Wednesday, 31 December 1969", "Mittwoch, 31. Dezember 1969"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(day_heading(c.day, false), c.english);
    EXPECT_EQ(day_heading(c.day, true), c.german);
  }
}

// A later run reads only the start of a page to tell how it was made; the gallery page has no marker.
TEST(TimelinePage, CarriesItsMarkerWithinTheFirstFourKilobytes) {
  const std::string page = page_of({{{"a.jpg", MediaKind::picture, {}}, 20253, 12, 0}});
  EXPECT_LT(page.find(kByDatePageMarker), 4096 - kByDatePageMarker.size());
}

// Names that would end the script, open a comment, end a string or escape in one, bytes that are not
// UTF-8, a line break: every record is the address alphabet between its quotes, and the page holds no
// script but its own four.
TEST(TimelinePage, KeepsEveryOddNameInsideItsRecord) {
  const std::vector<std::string> names = {"<!--<script>.jpg", "</script>.jpg",       "a\"b'c\\.jpg",
                                          "Caf\xE9 \xFF.jpg", "x\r\ny.jpg",          "${x}`.mp4",
                                          "&lt;b&gt;.heic",   "\xF0\x9F\x93\xB7.JPG"};
  std::vector<DatedFile> dated;
  for (const std::string& name : names) dated.push_back({{name, media_kind(name), {}}, 20253, 10, 0});
  dated.push_back({{"live.jpg", MediaKind::picture, "</script><!--.mov"}, std::nullopt});
  const std::string page = page_of(dated);
  const size_t data = page.find("var rolle=[\r\n");
  ASSERT_NE(data, std::string::npos);
  const size_t end = page.find("];\r\n", data);
  const std::string records = page.substr(data + 13, end - data - 13);
  const std::regex record(R"~("[phv](\d{4}|----)[-./0-9A-Za-z_~%]+( [-./0-9A-Za-z_~%]+)?",\r\n)~");
  std::string left = std::regex_replace(records, record, "");
  EXPECT_EQ(left, "") << records;
  EXPECT_NE(records.find("\"p1000%3C%21--%3Cscript%3E.jpg\""), std::string::npos);
  EXPECT_NE(records.find("\"p----live.jpg %3C/script%3E%3C%21--.mov\""), std::string::npos);
  size_t scripts = 0;
  for (size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 4u);  // viewer, media, timeline, data
  EXPECT_EQ(page.find("<!--", data), std::string::npos);
}

}  // namespace
}  // namespace tavo
