// Which names the page lists, and in which order.
#include "discovery/picture_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "discovery/picture_patterns.h"
#include "fake_platform.h"

namespace tavo {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> page_order(const std::vector<std::string>& names) {
  FakePlatform platform;
  for (const auto& name : names) platform.add_file("p/", name);
  PictureListing listing;
  listing.scan(platform, "p/");
  std::vector<std::string> order;
  for (size_t i = 0; i < listing.size(); ++i) order.emplace_back(listing.name(i));
  return order;
}

TEST(PicturePatterns, ExtensionDecidesInAnyLetterCase) {
  struct Case {
    const char* name;
    std::optional<size_t> pattern;
  };
  const Case cases[] = {{"PHOTO.JPG", 0}, {"a.Jpeg", 1}, {"b.jfif", 2},     {"c.svg", 3}, {"d.png", 4},
                        {"e.GIF", 5},     {"f.webp", 6}, {"g.ico", 7},      {".jpg", 0},  {"x.tar.png", 4},
                        {"a.jpgx", {}},   {"jpg", {}},   {"a.jpg.txt", {}}, {"a.", {}},
                        {"IMG_1.HEIC", kPhoneMediaPattern}, {"b.heif", kPhoneMediaPattern},
                        {"c.AVIF", kPhoneMediaPattern},     {"clip.Mov", kPhoneMediaPattern},
                        {"d.mp4", kPhoneMediaPattern},      {"e.M4V", kPhoneMediaPattern},
                        {"f.webm", kPhoneMediaPattern},     {"g.mkv", {}}};
  for (const auto& c : cases) EXPECT_EQ(picture_pattern(c.name), c.pattern) << c.name;
}

TEST(PicturePatterns, ThumbnailMarkersStandAnywhereInAnyCase) {
  for (const char* name : {"x_t.jpg", "Holiday_T.JPG", "x_w.webp", "my_t.ext.png", "a_W.b.gif"})
    EXPECT_TRUE(is_thumbnail(name)) << name;
  for (const char* name : {"my_tree.jpg", "t.jpg", "x_t-1.jpg", "_t", "x_tt.jpg", "t_.jpg"})
    EXPECT_FALSE(is_thumbnail(name)) << name;
}

TEST(PictureListing, PatternOrderFirstThenCaseBlindUnitOrder) {
  EXPECT_THAT(page_order({"c.png", "b.svg", "a.jpg", "z.ico", "y.webp", "x.gif", "w.jfif", "v.jpeg"}),
              ElementsAreArray({"a.jpg", "v.jpeg", "w.jfif", "b.svg", "c.png", "x.gif", "y.webp", "z.ico"}));
  // Letters sort as capitals, so "a" comes before "[" and "_"; names equal but for case keep
  // a fixed order; letters outside ASCII come after ASCII, by their capital forms.
  EXPECT_THAT(
      page_order({"_x.jpg", "b.JPG", "[.jpg", "\xC3\xA9.jpg", "B.jpg", "a.jpg", "Z.jpg", "\xC3\x89t\xC3\xA9.jpg"}),
      ElementsAreArray(
          {"a.jpg", "B.jpg", "b.JPG", "Z.jpg", "[.jpg", "_x.jpg", "\xC3\xA9.jpg", "\xC3\x89t\xC3\xA9.jpg"}));
  // UTF-16 unit order, not code point order: the surrogates of an emoji come before the
  // full-width letters; ÿ sorts as its capital U+0178, after Ā; names that differ only after
  // their first sixteen units.
  EXPECT_THAT(page_order({"\xEF\xBD\x9A.jpg", "\xF0\x9F\x98\x80.jpg", "\xE6\x9D\xB1.jpg", "\xCE\xA9.jpg",
                          "\xC3\xBF.jpg", "\xC4\x80.jpg", "Urlaub 2024-07-15 b.jpg", "urlaub 2024-07-15 a.jpg"}),
              ElementsAreArray({"urlaub 2024-07-15 a.jpg", "Urlaub 2024-07-15 b.jpg", "\xC4\x80.jpg", "\xC3\xBF.jpg",
                                "\xCE\xA9.jpg", "\xE6\x9D\xB1.jpg", "\xF0\x9F\x98\x80.jpg", "\xEF\xBD\x9A.jpg"}));
}

TEST(PictureListing, DirectoriesAndThumbnailsAreNotListedButThumbnailsCountAsPictures) {
  FakePlatform platform;
  platform.add_directory("p/", "album.jpg");
  platform.add_file("p/", "x_t.jpg");
  PictureListing listing;
  listing.scan(platform, "p/");
  EXPECT_TRUE(listing.has_pictures());
  EXPECT_EQ(listing.size(), 0u);

  listing.scan(platform, "missing/");
  EXPECT_FALSE(listing.has_pictures());
}

}  // namespace
}  // namespace tavo
