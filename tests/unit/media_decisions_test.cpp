// The decisions of Tavo.exe's HEIF stand-ins and video posters that no Wine reaches: a missing Store
// extension, a turned clip, black first frames, a decoder that hangs.
#include "platform/win32/media_decisions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/win32/time_limit.h"

namespace tavo {
namespace {

// An ftyp box with these brands: the major one, a version, then the compatible ones.
std::string ftyp(std::string major, std::string compatible) {
  std::string body = major + std::string(4, '\0') + compatible;
  const size_t size = body.size() + 8;
  std::string box = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
  return box + "ftyp" + body + std::string(16, 'x');
}

TEST(HeifBrand, TellsHeifAndHevcFromTheBrands) {
  struct Case {
    const char* what;
    std::string head;
    bool heif, hevc;
  } cases[] = {
      {"an iPhone's HEIC", ftyp("heic", "mif1heic"), true, true},
      {"a HEIF named by its structure brand only", ftyp("mif1", "mif1heic"), true, true},
      {"a HEIF of AV1 pictures", ftyp("avif", "mif1avifmiaf"), true, false},
      {"an MP4 clip", ftyp("isom", "isomiso2avc1mp41"), false, false},
      {"a QuickTime clip", ftyp("qt  ", "qt  "), false, false},
      // A brand past the box's own size belongs to the next box and is not read.
      {"a brand after the box", ftyp("isom", "isom") + "heic", false, false},
      {"a JPEG", "\xFF\xD8\xFF\xE0 JFIF and more bytes", false, false},
      {"a cut-off box",
       std::string("\0\0\0\x18"
                   "ftyphe",
                   10),
       false, false},
  };
  for (const Case& c : cases) {
    const HeifBrand brand = heif_brand(c.head);
    EXPECT_EQ(brand.heif, c.heif) << c.what;
    EXPECT_EQ(brand.hevc, c.hevc) << c.what;
  }
}

TEST(MissingDecoder, HeifPhotoNamesTheExtensionItLacks) {
  const HeifBrand heic{true, true}, av1_heif{true, false}, no_heif{false, false};
  struct Case {
    bool heif_decoder;
    HeifBrand brand;
    bool hevc_decoder;
    MissingDecoder missing;
  } cases[] = {
      {false, heic, false, MissingDecoder::heif},  // neither extension: the HEIF one first
      {false, heic, true, MissingDecoder::heif},     {true, heic, false, MissingDecoder::hevc},
      {true, heic, true, MissingDecoder::none},       // both there: the file itself is broken
      {true, av1_heif, false, MissingDecoder::none},  // needs no HEVC decoder
      {false, no_heif, false, MissingDecoder::none},  // a broken JPEG is no missing extension
  };
  for (const Case& c : cases) {
    EXPECT_EQ(missing_heif_decoder(c.heif_decoder, c.brand, c.hevc_decoder), c.missing)
        << c.heif_decoder << c.brand.heif << c.brand.hevc << c.hevc_decoder;
  }
  EXPECT_NE(heif_failure_reason(MissingDecoder::heif).find("HEIF Image Extensions"), std::string::npos);
  EXPECT_NE(heif_failure_reason(MissingDecoder::hevc).find("HEVC Video Extensions"), std::string::npos);
}

TEST(MissingDecoder, VideoStepAndResultNameWhatIsMissing) {
  constexpr int32_t kCodecNotFound = int32_t(0xC00D5212), kInvalidMediaType = int32_t(0xC00D36B4),
                    kUnsupportedByteStream = int32_t(0xC00D36C4), kInvalidStream = int32_t(0xC00D36B3),
                    kOutOfMemory = int32_t(0x8007000E), kFail = int32_t(0x80004005);
  const uint32_t hevc = fourcc("HEVC"), hvc1 = fourcc("hvc1"), h264 = fourcc("H264"), vp9 = fourcc("VP90");
  struct Case {
    VideoStep step;
    int32_t result;
    uint32_t track;
    MissingDecoder missing;
    const char* reason_holds;
  } cases[] = {
      {VideoStep::load, kFail, 0, MissingDecoder::video, "Media Feature Pack"},
      {VideoStep::decode, kCodecNotFound, hevc, MissingDecoder::hevc, "HEVC Video Extensions"},
      {VideoStep::decode, kInvalidMediaType, hvc1, MissingDecoder::hevc, "HEVC Video Extensions"},
      // Out of memory while choosing the decoder is no missing extension.
      {VideoStep::decode, kOutOfMemory, hevc, MissingDecoder::none, "no decoder for the clip's video (HEVC)"},
      {VideoStep::decode, kCodecNotFound, vp9, MissingDecoder::none, "no decoder for the clip's video (VP90)"},
      {VideoStep::decode, kCodecNotFound, 0x1234, MissingDecoder::none, "no decoder for the clip's video"},
      // An HEVC clip that had its decoder and broke later is the clip's fault.
      {VideoStep::read, kCodecNotFound, hevc, MissingDecoder::none, "no frame could be read"},
      {VideoStep::open, kUnsupportedByteStream, 0, MissingDecoder::none, "not a video this system can read"},
      {VideoStep::video_track, kInvalidStream, 0, MissingDecoder::none, "holds no video"},
      {VideoStep::read, kFail, h264, MissingDecoder::none, "no frame could be read"},
  };
  for (const Case& c : cases) {
    const MissingDecoder missing = missing_video_decoder(c.step, c.result, c.track);
    EXPECT_EQ(missing, c.missing) << int(c.step) << " " << std::hex << c.result;
    EXPECT_NE(video_failure_reason(c.step, missing, c.track).find(c.reason_holds), std::string::npos)
        << video_failure_reason(c.step, missing, c.track);
  }
}

// A frame of 4 x 2 pixels, its left column white and the rest black: turned by the orientation that
// Media Foundation's rotation asks for, the white column must end where an upright picture has it.
TEST(PosterRotation, TurnsAsTheClipWasRecorded) {
  PixelBuffer stored{4, 2, 4, std::vector<uint8_t>(4 * 2 * 4, 0)};
  for (int y = 0; y < 2; ++y)
    for (int c = 0; c < 4; ++c) stored.bytes[(y * 4) * 4 + c] = 255;
  // A clip stored 90 degrees counter-clockwise: its left edge is the picture's bottom, so turned a
  // quarter clockwise the white column becomes the top row.
  struct Case {
    uint32_t degrees;
    int width, height;
    int white_x, white_y;  // one pixel that is white after the turn
    int black_x, black_y;  // one that is black
  } cases[] = {
      {0, 4, 2, 0, 1, 1, 1},   {90, 2, 4, 1, 0, 1, 3}, {180, 4, 2, 3, 0, 0, 0},
      {270, 2, 4, 0, 3, 0, 0}, {45, 4, 2, 0, 0, 3, 0},  // not a quarter: left as stored
  };
  for (const Case& c : cases) {
    const PixelBuffer upright = turned_upright(stored, orientation_of_rotation(c.degrees));
    ASSERT_EQ(upright.width, c.width) << c.degrees;
    ASSERT_EQ(upright.height, c.height) << c.degrees;
    EXPECT_EQ(upright.bytes[(size_t(c.white_y) * upright.width + c.white_x) * 4], 255) << c.degrees;
    EXPECT_EQ(upright.bytes[(size_t(c.black_y) * upright.width + c.black_x) * 4], 0) << c.degrees;
  }
}

PixelBuffer flat_frame(uint8_t value, int lit_pixels = 0, uint8_t lit_value = 255) {
  PixelBuffer frame{100, 50, 4, std::vector<uint8_t>(100 * 50 * 4, value)};
  for (int i = 0; i < lit_pixels; ++i)
    for (int c = 0; c < 3; ++c) frame.bytes[size_t(i) * 97 * 4 + c] = lit_value;
  return frame;
}

TEST(PosterChoice, BlackFramesAreToldFromDarkScenes) {
  EXPECT_TRUE(is_black_frame(flat_frame(0)));
  EXPECT_TRUE(is_black_frame(flat_frame(16)));       // video black
  EXPECT_TRUE(is_black_frame(flat_frame(16, 5)));    // a few stray bright pixels: noise
  EXPECT_FALSE(is_black_frame(flat_frame(16, 20)));  // a night scene with lights
  EXPECT_FALSE(is_black_frame(flat_frame(60)));      // a dim but grey frame
  EXPECT_TRUE(is_black_frame(PixelBuffer{}));
}

TEST(PosterChoice, TakesTheFirstFrameThatIsNotBlack) {
  PosterChoice fade_in;
  EXPECT_FALSE(fade_in.offer(flat_frame(0)));
  EXPECT_FALSE(fade_in.offer(flat_frame(16)));
  EXPECT_TRUE(fade_in.offer(flat_frame(120)));
  EXPECT_EQ(fade_in.take()->bytes[0], 120);

  // A clip black throughout the look-ahead keeps its first frame as the poster.
  PosterChoice dark;
  bool done = false;
  int offered = 0;
  while (!done) {
    done = dark.offer(flat_frame(uint8_t(offered % 2 ? 0 : 10)));
    ASSERT_LE(++offered, PosterChoice::kLookAhead + 1);
  }
  EXPECT_EQ(dark.take()->bytes[0], 10);

  // A clip that ends before the choice, and one without frames.
  PosterChoice short_clip;
  short_clip.offer(flat_frame(5));
  EXPECT_FALSE(short_clip.chosen());
  EXPECT_EQ(short_clip.take()->bytes[0], 5);
  EXPECT_FALSE(PosterChoice().take().has_value());
}

TEST(DecodedFrame, ApertureCutsThePaddingAndRejectsWhatLiesOutside) {
  EXPECT_EQ(shown_part(1920, 1088, Aperture{0, 0, 1920, 1080}).height, 1080);
  EXPECT_EQ(shown_part(1920, 1088, std::nullopt).height, 1088);
  EXPECT_EQ(shown_part(1920, 1088, Aperture{0, 0, 1920, 1200}).height, 1088);
  EXPECT_EQ(shown_part(1920, 1088, Aperture{-8, 0, 1920, 1080}).width, 1920);
  EXPECT_EQ(shown_part(1920, 1088, Aperture{0, 0, 0, 0}).height, 1088);
}

// NV12 of 4 x 4 pixels with a stride of 6 (padding that must not show): grey on top, pure video red
// below, cut to the top-left 4 x 3.
TEST(DecodedFrame, Nv12BecomesBgraInVideoRange) {
  const int stride = 6, height = 4;
  std::vector<uint8_t> planes(size_t(stride) * height * 3 / 2, 0xEE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) planes[size_t(y) * stride + x] = y < 2 ? 126 : 81;
  uint8_t* chroma = planes.data() + stride * height;
  for (int x = 0; x < 4; x += 2) {
    chroma[x] = 128, chroma[x + 1] = 128;                   // rows 0-1: no colour
    chroma[stride + x] = 90, chroma[stride + x + 1] = 240;  // rows 2-3: red in BT.601
  }
  const PixelBuffer bgra = nv12_to_bgra(planes.data(), stride, height, {0, 0, 4, 3});
  ASSERT_EQ(bgra.width, 4);
  ASSERT_EQ(bgra.height, 3);
  const auto pixel = [&](int x, int y) { return &bgra.bytes[(size_t(y) * 4 + x) * 4]; };
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel(3, 0)[c], 128, 2) << c;
  EXPECT_NEAR(pixel(0, 2)[2], 255, 3);  // red
  EXPECT_NEAR(pixel(0, 2)[1], 0, 3);
  EXPECT_NEAR(pixel(0, 2)[0], 0, 3);
  EXPECT_EQ(pixel(2, 2)[3], 255);
}

TEST(TimeLimit, GivesTheResultOrGivesUpOnWorkThatHangs) {
  TimeLimitedThreads threads(2);
  const LimitedRun<int> quick = threads.run<int>([] { return 7; }, std::chrono::seconds(60));
  EXPECT_EQ(quick.result, 7);
  EXPECT_FALSE(quick.refused);

  // Work stuck until the test lets it go: the caller returns after the limit, and the work, let go
  // later, finishes on its own thread without harm.
  auto release = std::make_shared<std::promise<void>>();
  auto finished = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::future<void> done = finished->get_future();
  const auto start = std::chrono::steady_clock::now();
  const LimitedRun<std::string> late = threads.run<std::string>(
      [released, finished] {
        released.wait();
        finished->set_value();
        return std::string("late");
      },
      std::chrono::milliseconds(200));
  EXPECT_FALSE(late.result.has_value());
  EXPECT_FALSE(late.refused);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  release->set_value();
  EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

// A folder of clips that all hang the decoder: two threads are left stuck, every later clip is
// refused at once without a thread of its own, so the folder takes two limits, not one for each
// clip; once the stuck work ends, its threads are given back and new work runs again.
TEST(TimeLimit, WorkThatHangsKeepsABoundedNumberOfThreads) {
  TimeLimitedThreads threads(2);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto started = std::make_shared<std::atomic<int>>(0);
  auto ended = std::make_shared<std::atomic<int>>(0);
  constexpr auto kLimit = std::chrono::milliseconds(100);
  constexpr int kClips = 20;
  int refused = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int clip = 0; clip < kClips; ++clip) {
    const LimitedRun<int> run = threads.run<int>(
        [released, started, ended] {
          ++*started;
          released.wait();
          ++*ended;
          return 0;
        },
        kLimit);
    EXPECT_FALSE(run.result.has_value());
    refused += run.refused;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, kLimit * 2 + std::chrono::seconds(5));
  EXPECT_EQ(started->load(), 2);
  EXPECT_EQ(refused, kClips - 2);
  EXPECT_EQ(threads.overdue(), 2);

  release.set_value();
  const auto waited = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (threads.overdue() > 0 && std::chrono::steady_clock::now() < waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ended->load(), 2);
  EXPECT_EQ(threads.overdue(), 0);
  EXPECT_EQ(threads.run<int>([] { return 7; }, std::chrono::seconds(60)).result, 7);
}

}  // namespace
}  // namespace tavo
