// Which names the page lists, and in which order.
#include "discovery/picture_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "discovery/picture_patterns.h"
#include "fake_platform.h"

namespace tavo {
namespace {

using ::testing::ElementsAreArray;

// Stocks a fake folder "p/" with one file per name, scans it, and returns the listed names by
// index, which is the order the page shows them in.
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
  // Each case pairs a name with the pattern index it should match, or none. Only the text after
  // the last full stop decides, so "x.tar.png" is 4 and "a.jpg.txt" is none, while ".jpg" still
  // matches with nothing before its full stop. HEIC, HEIF, AVIF and the four clip kinds all share
  // kPhoneMediaPattern, and "g.mkv" matches nothing.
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
  // A marker "_t" or "_w", in either case, must be followed directly by a full stop, wherever that
  // full stop falls. So "my_t.ext.png" counts even though its marker is before the first of two
  // full stops.
  for (const char* name : {"x_t.jpg", "Holiday_T.JPG", "x_w.webp", "my_t.ext.png", "a_W.b.gif"})
    EXPECT_TRUE(is_thumbnail(name)) << name;
  // Each of these misses the marker-then-full-stop rule: "x_t-1.jpg" has a hyphen after "_t", "_t"
  // has no full stop at all, "x_tt.jpg" has a second t, and "t_.jpg" has the underscore after the
  // t.
  for (const char* name : {"my_tree.jpg", "t.jpg", "x_t-1.jpg", "_t", "x_tt.jpg", "t_.jpg"})
    EXPECT_FALSE(is_thumbnail(name)) << name;
}

TEST(PictureListing, PatternOrderFirstThenCaseBlindUnitOrder) {
  // The pattern index sorts first, so jpg (0) comes before jpeg (1), jfif (2), svg (3) and on to
  // ico (7). The letters of the names only decide between files of the same pattern.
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

// A directory named like a picture is neither listed nor counted. A thumbnail counts for
// has_pictures but gets no entry, so the listing reports pictures while its size is 0.
TEST(PictureListing, DirectoriesAndThumbnailsAreNotListedButThumbnailsCountAsPictures) {
  FakePlatform platform;
  platform.add_directory("p/", "album.jpg");
  platform.add_file("p/", "x_t.jpg");
  PictureListing listing;
  listing.scan(platform, "p/");
  EXPECT_TRUE(listing.has_pictures());
  EXPECT_EQ(listing.size(), 0u);

  // Scanning a folder the fake does not hold must leave has_pictures false, so the earlier scan's
  // result does not carry over.
  listing.scan(platform, "missing/");
  EXPECT_FALSE(listing.has_pictures());
}

// Each entry as "name" or, for a Live Photo, "photo+clip", in page order.
std::vector<std::string> entries(const PictureListing& listing) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < listing.size(); ++i) {
    shown.emplace_back(listing.name(i));
    // An empty clip means the entry is a picture without a paired clip.
    if (!listing.clip(i).empty()) shown.back().append("+").append(listing.clip(i));
  }
  return shown;
}

TEST(PictureListing, ALivePhotoIsItsPhotoWithTheClipOfTheSameNameAttached) {
  struct Case {
    const char* why;
    std::vector<std::string> names, entries;
  };
  // As a trace of the last pairing case: "b_t.jpg" drops out as a thumbnail. "a.mov.jpg" has the
  // stem "a.mov", so no clip pairs with it. The jpg group then reads a.jpg, a.mov.jpg, b.jpg, and
  // a.mov and b.MOV join their photos. That leaves c.mov and z.heic, which sort by name within the
  // phone-media group after all the jpg entries.
  const Case cases[] = {
      {"HEIC and MOV", {"IMG_0042.MOV", "IMG_0042.HEIC"}, {"IMG_0042.HEIC+IMG_0042.MOV"}},
      {"JPG and MOV, ASCII letter case aside", {"img_0042.mov", "IMG_0042.JPG"}, {"IMG_0042.JPG+img_0042.mov"}},
      {"jpeg, heif and every video kind",
       {"a.jpeg", "a.m4v", "b.heif", "b.webm", "c.JPG", "c.mp4"},
       {"c.JPG+c.mp4", "a.jpeg+a.m4v", "b.heif+b.webm"}},
      {"two photos, one clip: the first photo in page order takes it",
       {"IMG_1.HEIC", "IMG_1.MOV", "IMG_1.JPG"},
       {"IMG_1.JPG+IMG_1.MOV", "IMG_1.HEIC"}},
      {"two clips, one photo: the first clip in page order goes with it",
       {"IMG_1.MP4", "IMG_1.HEIC", "IMG_1.MOV"},
       {"IMG_1.HEIC+IMG_1.MOV", "IMG_1.MP4"}},
      {"two photos and two clips: still one Live Photo a name",
       {"IMG_1.MP4", "IMG_1.HEIC", "IMG_1.MOV", "IMG_1.JPG"},
       {"IMG_1.JPG+IMG_1.MOV", "IMG_1.HEIC", "IMG_1.MP4"}},
      {"no phone's photo: png, jfif, avif and a video are no pair",
       {"a.png", "a.mov", "b.jfif", "b.mov", "c.avif", "c.mov"},
       {"b.jfif", "a.png", "a.mov", "b.mov", "c.avif", "c.mov"}},
      {"the whole name before the last full stop must match",
       {"IMG_1.JPG", "IMG_10.MOV", "IMG_1.JPG.MOV", "IMG_1 .mov"},
       {"IMG_1.JPG", "IMG_1 .mov", "IMG_1.JPG.MOV", "IMG_10.MOV"}},
      {"letters outside ASCII match only in the same case",
       {"\xC3\x89t\xC3\xA9.jpg", "\xC3\xA9t\xC3\xA9.mov", "\xC3\x89t\xC3\xA9.MOV"},
       {"\xC3\x89t\xC3\xA9.jpg+\xC3\x89t\xC3\xA9.MOV", "\xC3\xA9t\xC3\xA9.mov"}},
      {"pairs among other files: the entries after a taken clip move up",
       {"b.jpg", "a.mov", "a.jpg", "c.mov", "b.MOV", "z.heic", "b_t.jpg", "a.mov.jpg"},
       {"a.jpg+a.mov", "a.mov.jpg", "b.jpg+b.MOV", "c.mov", "z.heic"}},
      {"clips alone", {"b.mov", "a.mp4"}, {"a.mp4", "b.mov"}},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    for (const auto& name : c.names) platform.add_file("p/", name);
    PictureListing listing;
    listing.scan(platform, "p/");
    EXPECT_THAT(entries(listing), ElementsAreArray(c.entries)) << c.why;
    // Every case holds at least one HEIC, HEIF or clip file, so has_media holds for each of them.
    EXPECT_TRUE(listing.has_media()) << c.why;
  }
}

TEST(PictureListing, HasMediaOnlyWithPhotosOrClipsThatNeedStandIns) {
  struct Case {
    std::vector<std::string> names;
    bool media;
  };
  const Case cases[] = {
      {{"a.jpg", "b.png"}, false}, {{"a.avif"}, false},         {{"a.heic"}, true},
      {{"a.JPG", "a.MOV"}, true},  {{"a.jpg", "b.webm"}, true}, {{"a_t.heic.jpg", "a_t.mov"}, false},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    for (const auto& name : c.names) platform.add_file("p/", name);
    PictureListing listing;
    listing.scan(platform, "p/");
    // Failures are labelled by the first name of their case.
    EXPECT_EQ(listing.has_media(), c.media) << c.names.front();
  }

  // A listing read again holds nothing of the folder before.
  FakePlatform platform;
  platform.add_file("live/", "a.jpg");
  platform.add_file("live/", "a.mov");
  platform.add_file("plain/", "a.jpg");
  PictureListing listing;
  // The folder live/ pairs a.jpg with a.mov, as the "a.JPG", "a.MOV" case does, so after this scan
  // has_media is true. The second scan must clear both that pairing and the flag.
  listing.scan(platform, "live/");
  listing.scan(platform, "plain/");
  EXPECT_THAT(entries(listing), ElementsAreArray({"a.jpg"}));
  EXPECT_FALSE(listing.has_media());
}

}  // namespace
}  // namespace tavo
