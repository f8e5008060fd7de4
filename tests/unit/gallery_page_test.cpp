// The gallery page and the thumbnail script, byte for byte, against the golden files for a fixed
// folder and clock.
#include "page/gallery_page.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "golden.h"
#include "thumbs/thumbnail_script.h"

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

TEST(GalleryPage, MatchesTheGoldenPagesInBothLanguages) {
  expect_golden(page_for(false), "page_en.html");
  expect_golden(page_for(true), "page_de.html");
}

TEST(ThumbnailScript, MatchesTheGoldenBatchFile) {
  MemoryFile file;
  LineWriter out(file);
  write_thumbnail_script(out);
  ASSERT_TRUE(out.finish().ok());
  expect_golden(file.bytes, "thumbnail_script.cmd");
}

}  // namespace
}  // namespace tavo
