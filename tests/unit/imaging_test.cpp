// The EXIF orientation of a JPEG's first bytes and of a clip's display matrix, the eight turns undone on
// a pixel buffer, the thumbnail box, the decoding budget and the index a movie's boxes declare.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "imaging/declared_movie_index.h"
#include "imaging/decode_budget.h"
#include "imaging/display_matrix_orientation.h"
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

// The display matrices of the eight orientations, each as ISO media stores it (16.16 fixed point) and
// scaled, with the angle FFmpeg reports for it: a mirror it reports as a turn by a half (-180).
TEST(DisplayMatrixOrientation, TurnsAndMirrorsGiveTheirOrientation) {
  constexpr int32_t one = 0x10000;
  const struct {
    const char* what;
    int32_t a, b, c, d;
    int orientation;
  } cases[] = {
      {"upright", one, 0, 0, one, 1},
      {"mirrored left to right (-180)", -one, 0, 0, one, 2},
      {"turned by a half (180)", -one, 0, 0, -one, 3},
      {"mirrored top to bottom (0)", one, 0, 0, -one, 4},
      {"transposed", 0, one, one, 0, 5},
      {"a quarter clockwise, as a phone held upright (-90)", 0, one, -one, 0, 6},
      {"transposed across the other diagonal", 0, -one, -one, 0, 7},
      {"a quarter anticlockwise (90)", 0, -one, one, 0, 8},
      {"scaled twice and turned a quarter clockwise", 0, 2 * one, -2 * one, 0, 6},
      {"turned 30 degrees clockwise: the nearest quarter is none", 56756, 32768, -32768, 56756, 1},
      {"turned 60 degrees clockwise: a quarter", 32768, 56756, -56756, 32768, 6},
      {"all zeros", 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const int32_t matrix[9] = {c.a, c.b, 0, c.c, c.d, 0, 0, 0, 1 << 30};
    EXPECT_EQ(display_matrix_orientation(matrix), c.orientation) << c.what;
  }
}

// A file's bytes in memory, counting what is read.
class MemoryBytes final : public ByteRange {
 public:
  explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t size() const override { return bytes_.size(); }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    ++reads;
    if (offset >= bytes_.size()) return 0;
    const size_t count = std::min<size_t>(into.size(), bytes_.size() - offset);
    std::memcpy(into.data(), bytes_.data() + offset, count);
    return count;
  }
  int reads = 0;

 private:
  std::string bytes_;
};

std::string be32(uint32_t value) {
  return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}

std::string box(const std::string& type, const std::string& payload) {
  return be32(8 + payload.size()) + type + payload;
}

// A track of samples whose edit list has edits entries (none: no edit list), and its sample sizes
// in a compact table (stz2) instead of stsz where compact.
std::string track(uint32_t samples, uint32_t edits, bool compact = false) {
  const std::string sizes = compact ? box("stz2", be32(0) + be32(16) + be32(samples))
                                    : box("stsz", be32(0) + be32(1000) + be32(samples));  // all 1000 bytes
  const std::string edit_list = edits ? box("edts", box("elst", be32(0) + be32(edits) + std::string(12, '\0'))) : "";
  return box("trak", box("tkhd", std::string(84, '\0')) + edit_list +
                         box("mdia", box("mdhd", std::string(24, '\0')) +
                                         box("minf", box("stbl", box("stts", be32(0) + be32(0)) + sizes))));
}

TEST(DeclaredMovieIndex, SamplesOfEveryTrackAndFragmentAndTheirEdits) {
  const std::string ftyp = box("ftyp", "isom" + be32(0));
  const std::string mdat = box("mdat", std::string(100, 'x'));
  const std::string fragment =
      box("moof", box("mfhd", be32(0) + be32(1)) +
                      box("traf", box("tfhd", be32(0) + be32(1)) + box("trun", be32(0) + be32(50))));
  const struct {
    const char* what;
    std::string bytes;
    uint64_t samples, edited_samples;
  } cases[] = {
      {"two tracks, the movie at the end",
       ftyp + mdat + box("moov", box("mvhd", std::string(100, '\0')) + track(75, 0) + track(130, 1, true)), 205, 205},
      {"an edit list of 600,000 entries", ftyp + box("moov", track(75, 600000)) + mdat, 75, 75 * 600000ull},
      {"fragments", ftyp + box("moov", track(0, 0)) + fragment + mdat + fragment, 100, 100},
      {"a box of 64-bit size",
       ftyp + be32(1) + "mdat" + std::string(4, '\0') + be32(116) + std::string(100, 'x') + box("moov", track(7, 0)), 7,
       7},
      {"the movie to the end of the file (size 0)", ftyp + be32(0) + "moov" + track(9, 2), 9, 18},
      {"only the first movie counts", box("moov", track(3, 0)) + box("moov", track(1000, 0)), 3, 3},
      {"cut short inside the sample table", (ftyp + box("moov", track(75, 0))).substr(0, 214), 0, 0},
      {"no movie", ftyp + mdat, 0, 0},
      {"text", "This is no video, only a text named .mov\n", 0, 0},
      {"a box smaller than its header", ftyp + be32(4) + "moov" + track(75, 0), 0, 0},
      {"empty", "", 0, 0},
  };
  for (const auto& c : cases) {
    MemoryBytes file(c.bytes);
    const DeclaredMovieIndex index = declared_movie_index(file);
    EXPECT_EQ(index.samples, c.samples) << c.what;
    EXPECT_EQ(index.edited_samples, c.edited_samples) << c.what;
  }
}

// A file of two million empty boxes before its movie is read only in part, so that reading it takes
// little time, and says so; a million boxes are counted whole.
TEST(DeclaredMovieIndex, ReadsABoundedNumberOfBoxesAndSaysWhenThereAreMore) {
  std::string empty_boxes;
  for (int i = 0; i < 1000000; ++i) empty_boxes += box("free", "");
  MemoryBytes many(empty_boxes + box("moov", track(75, 0)));
  EXPECT_TRUE(declared_movie_index(many).counted_all);
  MemoryBytes too_many(empty_boxes + empty_boxes + box("moov", track(75, 0)));
  const DeclaredMovieIndex index = declared_movie_index(too_many);
  EXPECT_FALSE(index.counted_all);
  EXPECT_LE(too_many.reads, 1100000);
}

}  // namespace
}  // namespace tavo
