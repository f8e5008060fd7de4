// The gallery page and the thumbnail script, byte for byte, against the golden files for a fixed
// folder and clock.
#include "page/gallery_page.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fake_platform.h"
#include "golden.h"
#include "page/icon.h"
#include "thumbs/thumbnail_script.h"

namespace tavo {
namespace {

class MemoryFile : public OutputFile {
 public:
  std::string bytes;
  Status write(std::string_view text) override {
    bytes.append(text);
    return {};
  }
  CommitStatus commit() override { return {}; }
};

std::string page_for(bool german) {
  FakePlatform platform;
  for (const char* name : {"c.png", "Urlaub (1).jpg", "b.svg", "Caf\xC3\xA9.PNG", "x_t.jpg", "a&b.gif", "100%.jpg"})
    platform.add_file("p/", name);
  PictureListing pictures;
  pictures.scan(platform, "p/");
  MemoryFile file;
  LineWriter out(file);
  write_gallery_page(out, pictures, german, [] { return LocalTime{2024, 3, 5, 9, 7}; });
  EXPECT_TRUE(out.finish().ok());
  return file.bytes;
}

// The bytes of the page before the style sheet ends, without the two copies of the icon.
constexpr size_t kHeadBytesBesideTheIcons = 4233;

TEST(GalleryPage, MatchesTheGoldenPagesInBothLanguages) {
  expect_golden(page_for(false), "page_en.html");
  expect_golden(page_for(true), "page_de.html");
}

TEST(GalleryPage, LanguagesDifferOnlyInTheirTexts) {
  const std::string english = page_for(false), german = page_for(true);
  std::istringstream en(english), de(german);
  std::vector<std::pair<std::string, std::string>> differing;
  for (std::string a, b; std::getline(en, a) && std::getline(de, b);)
    if (a != b) differing.emplace_back(a, b);
  ASSERT_EQ(differing.size(), 5u);  // title, alert, heading, search box, footer
  EXPECT_EQ(differing[0].second, "<title>Bilder</title>\r");
  EXPECT_EQ(differing[4].second, "  Erstellt: 2024-03-05, 09:07h<br>\r");
}

TEST(GalleryPage, HeadBlockSizeFollowsTheIcon) {
  const std::string page = page_for(false);
  ASSERT_EQ(page.compare(0, 20, "\xEF\xBB\xBF<!DOCTYPE html>\r\n"), 0);
  const size_t script = page.find("</style>\r\n\r\n<script>\r\n");
  ASSERT_NE(script, std::string::npos);
  EXPECT_EQ(script + 12 - 3, kHeadBytesBesideTheIcons + 2 * kIconPngBase64.size());
  EXPECT_NE(page.find("href=\"data:image/png;base64," + std::string(kIconPngBase64) + "\">\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("url(\"data:image/png;base64," + std::string(kIconPngBase64) + "\");\r\n"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 16), "</body></html>\r\n");
}

TEST(ThumbnailScript, FixedAsciiBatchFile) {
  MemoryFile file;
  LineWriter out(file);
  write_thumbnail_script(out);
  ASSERT_TRUE(out.finish().ok());
  const std::string& script = file.bytes;
  expect_golden(script, "thumbnail_script.cmd");
  EXPECT_EQ(script.substr(0, 3), ":: ");
  EXPECT_EQ(script.substr(script.size() - 5), "CLS\r\n");
  for (const char c : script) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  std::istringstream lines(script);
  for (int i = 0; i < 5; ++i) {
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.size(), 42u + 1) << line;  // 42 characters and the CR
    EXPECT_EQ(line.substr(line.size() - 3), "::\r");
  }
  EXPECT_NE(script.find(R"(set \"Phile=@file\")"), std::string::npos);
}

}  // namespace
}  // namespace tavo
