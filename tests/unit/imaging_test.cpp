// The EXIF orientation of a JPEG's first bytes, the eight turns undone on a pixel buffer, and the
// thumbnail box.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "imaging/decode_budget.h"
#include "imaging/exif_orientation.h"
#include "imaging/upright_pixels.h"

namespace tavo {
namespace {

// A JPEG's start: SOI, a JFIF APP0, an APP1 holding the TIFF bytes after "Exif\0\0", then image data.
std::string jpeg_with_exif(const std::string& tiff) {
  const std::string app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const size_t length = payload.size() + 2;
  return std::string("\xFF\xD8") + app0 + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + payload +
         std::string("\xFF\xDA\x00\x02", 4);
}

// A little-endian TIFF whose first directory has the GPS pointer, then the given orientation entry.
std::string tiff_le(uint16_t type, uint32_t count, uint16_t value) {
  std::string t("II*\0\x08\0\0\0", 8);
  t += std::string("\x02\0", 2);                               // two entries
  t += std::string("\x25\x88\x04\0\x01\0\0\0\x26\0\0\0", 12);  // GPS IFD pointer (0x8825)
  t += std::string("\x12\x01", 2) + char(type) + '\0' + char(count) + std::string(3, '\0') + char(value & 0xFF) +
       char(value >> 8) + std::string(2, '\0');
  return t + std::string(4, '\0');  // no next directory
}

std::string tiff_be_orientation(uint16_t value) {
  return std::string("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18) + char(value >> 8) + char(value & 0xFF) +
         std::string(6, '\0');
}

TEST(ExifOrientation, ReadFromTheFirstDirectoryInEitherByteOrderAndOneWhereAbsentOrInvalid) {
  struct Case {
    const char* what;
    std::string bytes;
    int orientation;
  };
  const std::string little_six = jpeg_with_exif(tiff_le(3, 1, 6));
  const Case cases[] = {
      {"little-endian, after another entry", little_six, 6},
      {"big-endian", jpeg_with_exif(tiff_be_orientation(8)), 8},
      {"fill bytes before the marker", "\xFF\xD8\xFF" + little_six.substr(2), 6},
      {"value out of range", jpeg_with_exif(tiff_le(3, 1, 9)), 1},
      {"value zero", jpeg_with_exif(tiff_le(3, 1, 0)), 1},
      {"wrong type (LONG)", jpeg_with_exif(tiff_le(4, 1, 6)), 1},
      {"count of two", jpeg_with_exif(tiff_le(3, 2, 6)), 1},
      {"no JPEG", "\x89PNG\r\n\x1a\n" + little_six, 1},
      {"cut short inside the directory", little_six.substr(0, 48), 1},
      {"cut short inside a length", little_six.substr(0, 23), 1},
      {"image data before EXIF", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + little_six.substr(2), 1},
      {"APP1 that is not EXIF", std::string("\xFF\xD8\xFF\xE1\x00\x06http", 10) + little_six.substr(2), 6},
      {"segment length below two", std::string("\xFF\xD8\xFF\xE1\x00\x01", 6) + little_six.substr(2), 1},
      {"directory offset past the end",
       jpeg_with_exif(std::string("II*\0\xFF\xFF\xFF\x7F", 8) + tiff_le(3, 1, 6).substr(8)), 1},
      {"bad byte-order mark", jpeg_with_exif("IM" + tiff_le(3, 1, 6).substr(2)), 1},
      {"empty", "", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(jpeg_exif_orientation(c.bytes), c.orientation) << c.what;
}

// A 3x2 picture whose pixels are their own letters, one byte each:
//   a b c
//   d e f
PixelBuffer letters() { return {3, 2, 1, {'a', 'b', 'c', 'd', 'e', 'f'}}; }

std::string rows(const PixelBuffer& pixels) {
  std::string text;
  for (int y = 0; y < pixels.height; ++y) {
    if (y) text += '/';
    for (int x = 0; x < pixels.width; ++x) text += char(pixels.bytes[size_t(y) * pixels.width + x]);
  }
  return text;
}

TEST(UprightPixels, EachOrientationIsUndone) {
  // The stored letters as the EXIF definitions say each orientation is to be shown.
  const struct {
    int orientation;
    const char* upright;
  } cases[] = {
      {1, "abc/def"},  {2, "cba/fed"},  {3, "fed/cba"},
      {4, "def/abc"},  {5, "ad/be/cf"},  // row 0 is the left side: transposed
      {6, "da/eb/fc"},                   // row 0 is the right side: turned a quarter clockwise
      {7, "fc/eb/da"},                   // transposed across the other diagonal
      {8, "cf/be/ad"},                   // turned a quarter anticlockwise
      {0, "abc/def"},  {9, "abc/def"},
  };
  for (const auto& c : cases) EXPECT_EQ(rows(turned_upright(letters(), c.orientation)), c.upright) << c.orientation;
}

TEST(UprightPixels, PixelsOfSeveralChannelsMoveWhole) {
  const PixelBuffer stored{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  const PixelBuffer upright = turned_upright(stored, 6);
  EXPECT_EQ(upright.width, 1);
  EXPECT_EQ(upright.height, 2);
  EXPECT_EQ(upright.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(turned_upright(stored, 2).bytes, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
}

TEST(FittedSize, ShrunkIntoTheBoxKeepingProportionsNeverEnlarged) {
  const PixelSize box{768, 192};
  const struct {
    PixelSize picture, fitted;
  } cases[] = {
      {{4000, 3000}, {256, 192}},  // landscape: the height decides
      {{3000, 4000}, {144, 192}},  // portrait
      {{8000, 1000}, {768, 96}},   // panorama: the width decides
      {{100, 50}, {100, 50}},      // small: kept
      {{768, 192}, {768, 192}},    // exactly the box
      {{100000, 10}, {768, 1}},    // never below one pixel
  };
  for (const auto& c : cases)
    EXPECT_EQ(fitted_size(c.picture, box), c.fitted) << c.picture.width << "x" << c.picture.height;
}

// A share is taken only when it fits beside those taken, and one larger than the whole budget only
// when nothing else is, after which nothing else fits.
TEST(DecodeBudget, TakesWhatFitsAndOneTooLargeOnlyAlone) {
  DecodeBudget budget(100);
  EXPECT_TRUE(budget.try_take(60));
  EXPECT_FALSE(budget.try_take(50));
  EXPECT_TRUE(budget.try_take(40));
  EXPECT_FALSE(budget.try_take(1));
  budget.give_back(60);
  EXPECT_FALSE(budget.try_take(150));
  budget.give_back(40);
  EXPECT_TRUE(budget.try_take(150));
  EXPECT_FALSE(budget.try_take(1));
  budget.give_back(150);
  EXPECT_TRUE(budget.try_take(100));
  EXPECT_FALSE(budget.try_take(1));
}

// A worker that waits for its share goes on once another gives its share back.
TEST(DecodeBudget, AWaitingShareIsTakenWhenAnotherIsGivenBack) {
  DecodeBudget budget(100);
  budget.take(80);
  std::atomic<bool> taken = false;
  std::thread worker([&] {
    const BudgetShare share(budget, 50);
    taken = true;
  });
  EXPECT_FALSE(taken);
  budget.give_back(80);
  worker.join();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(budget.try_take(100));
}

}  // namespace
}  // namespace tavo
