// The gallery page and the thumbnail script, byte for byte, against the golden files for a fixed
// folder and clock; the entries and additions of a page that lists a phone's files.
#include "page/gallery_page.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "golden.h"
#include "memory_file.h"
#include "thumbs/thumbnail_script.h"

namespace tavo {
namespace {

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

std::string page_of(std::span<const GalleryFile> files, bool german = false) {
  MemoryFile file;
  LineWriter out(file);
  write_gallery_page(out, files, german, [] { return LocalTime{2024, 3, 5, 9, 7}; });
  EXPECT_TRUE(out.finish().ok());
  return file.bytes;
}

std::string page_of(const std::vector<std::string>& names) {
  FakePlatform platform;
  for (const std::string& name : names) platform.add_file("p/", name);
  PictureListing pictures;
  pictures.scan(platform, "p/");
  MemoryFile file;
  LineWriter out(file);
  write_gallery_page(out, pictures, false, [] { return LocalTime{2024, 3, 5, 9, 7}; });
  EXPECT_TRUE(out.finish().ok());
  return file.bytes;
}

// A phone's folder: a picture, a Live Photo of each kind, an AVIF, a HEIC, and videos, one of them
// with every character that an address or the markup must escape and a byte that is not UTF-8.
TEST(GalleryPage, MatchesTheGoldenMediaPagesInBothLanguages) {
  const GalleryFile files[] = {
      {"Strand.jpg", MediaKind::picture, {}},
      {"IMG_0042.JPG", MediaKind::picture, "IMG_0042.MOV"},
      {"Blume.avif", MediaKind::picture, {}},
      {"IMG_0001.HEIC", MediaKind::heif_photo, {}},
      {"IMG_0007.heif", MediaKind::heif_photo, "IMG_0007.mov"},
      {"Urlaub (1).mp4", MediaKind::video, {}},
      {"a&amp;b #?%;<>'\"\xE9.webm", MediaKind::video, {}},
  };
  expect_golden(page_of(files), "media_page_en.html");
  expect_golden(page_of(files, true), "media_page_de.html");
}

// The entries alone, with the addresses each kind needs, for awkward names.
TEST(GalleryPage, WritesEachPhoneFileWithTheAddressesOfItsStandInsAndItsOriginal) {
  struct Case {
    GalleryFile file;
    std::string_view entry;
  };
  const Case cases[] = {
      {{"IMG 1.HEIC", MediaKind::heif_photo, {}},
       "<img class=\"bild zoom\" loading=\"lazy\" src=\"IMG%201_t.HEIC.jpg\" data-original=\"IMG%201.HEIC\" "
       "data-display=\"IMG%201_w.HEIC.jpg\" alt=\"IMG 1.HEIC\">\r\n  <figcaption>IMG 1.HEIC</figcaption>\r\n"
       "</figure>"},
      {{"#?%;&<>'\".heic", MediaKind::heif_photo, "#?%;&<>'\".MOV"},
       "<img class=\"bild zoom\" loading=\"lazy\" src=\"%23%3F%25%3B%26%3C%3E%27%22_t.heic.jpg\" "
       "data-original=\"%23%3F%25%3B%26%3C%3E%27%22.heic\" data-display=\"%23%3F%25%3B%26%3C%3E%27%22_w.heic.jpg\" "
       "data-clip=\"%23%3F%25%3B%26%3C%3E%27%22.MOV\" alt=\"#?%;&&lt;>'&quot;.heic\">\r\n"
       "  <figcaption>#?%;&&lt;>'&quot;.heic</figcaption>\r\n  <span class=\"badge\">LIVE</span>\r\n</figure>"},
      {{"Caf\xE9.MOV", MediaKind::video, {}},
       "<img class=\"bild zoom\" loading=\"lazy\" src=\"Caf%E9_t.MOV.jpg\" data-original=\"Caf%E9.MOV\" "
       "data-video=\"Caf%E9.MOV\" alt=\"Caf\xEF\xBF\xBD.MOV\">\r\n  <figcaption>Caf\xEF\xBF\xBD.MOV</figcaption>\r\n"
       "  <span class=\"badge\">&#x25B6;&#xFE0E;</span>\r\n</figure>"},
      // A Live Photo's picture is a picture: its thumbnail comes from the viewer script as any one's.
      {{"&copy 1.jpg", MediaKind::picture, "&copy 1.mp4"},
       "<img class=\"bild zoom\" loading=\"lazy\" src=\"%26copy%201.jpg\" data-clip=\"%26copy%201.mp4\" "
       "alt=\"&amp;copy 1.jpg\">\r\n  <figcaption>&amp;copy 1.jpg</figcaption>\r\n"
       "  <span class=\"badge\">LIVE</span>\r\n</figure>"},
  };
  for (const Case& c : cases) {
    const GalleryFile files[] = {c.file};
    const std::string page = page_of(files);
    EXPECT_NE(page.find("<figure>\r\n  " + std::string(c.entry) + "\r\n\r\n<div class=copyright>"), std::string::npos)
        << page.substr(page.find("</datalist>"));
  }
}

// The listing decides the kinds: its stand-ins are no entries, an AVIF alone is a plain picture and
// its page has no media additions.
TEST(GalleryPage, AddsTheMediaScriptOnlyToAPageThatListsAPhonesFile) {
  const GalleryFile media[] = {{"a.jpg", MediaKind::picture, {}},
                               {"b.avif", MediaKind::picture, {}},
                               {"c.HEIC", MediaKind::heif_photo, {}},
                               {"d.mov", MediaKind::video, {}}};
  const std::string with_media =
      page_of({"d.mov", "c_t.HEIC.jpg", "b.avif", "c.HEIC", "c_w.HEIC.jpg", "d_t.mov.jpg", "a.jpg"});
  EXPECT_EQ(with_media, page_of(media));
  EXPECT_NE(with_media.find("var zeigBild=zeig"), std::string::npos);

  const std::string plain = page_of({"b.avif", "a.jpg"});
  EXPECT_EQ(plain, page_of(std::span(media, 2)));
  EXPECT_EQ(plain.find("zeigBild"), std::string::npos);
  EXPECT_EQ(plain.find("data-"), std::string::npos);
  EXPECT_NE(plain.find("<img class=\"bild zoom\" loading=\"lazy\" src=\"b.avif\" alt=\"b.avif\">"), std::string::npos);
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
