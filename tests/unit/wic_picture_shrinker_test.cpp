// Tavo.exe's picture library on what is no picture file (under Wine here): only a file on a disk goes
// to a decoder; a format without an encoder fails before anything is read.
#include "platform/win32/wic_picture_shrinker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"

namespace tavo {
namespace {

// A pipe or a device under a picture's name is named as failed at once, where a decoder reading it
// would wait for bytes that never come or never end.
TEST(WicPictureShrinker, APipeOrADeviceIsNotARegularFile) {
  const std::wstring pipe = L"\\\\.\\pipe\\tavo-shrinker-test-" + std::to_wstring(GetCurrentProcessId());
  // The pipe stays open, and silent, for as long as the test runs.
  const FileHandle server(
      CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
  ASSERT_TRUE(server);
  // A poster's reader would wait on such a file until the time limit; it is turned away first too.
  const std::vector<ShrinkJob> jobs = {{to_utf8(pipe), ThumbnailFormat::jpeg},
                                       {"\\\\.\\NUL", ThumbnailFormat::png},
                                       {"\\\\.\\NUL", ThumbnailFormat::jpeg, StandIn::poster}};
  std::vector<std::string> errors(jobs.size());
  WicPictureShrinker shrinker;
  shrinker.shrink(jobs, [&](size_t job, ShrinkResult result) {
    errors[job] = result.error;
    return true;
  });
  for (size_t job = 0; job < jobs.size(); ++job) EXPECT_EQ(errors[job], "not a regular file") << jobs[job].picture;
}

// WIC has no AVIF encoder on any system: an AVIF picture fails at once, naming the reason, as a WebP
// does where there is no WebP encoder; nothing is read.
TEST(WicPictureShrinker, AvifGetsNoThumbnail) {
  const std::vector<ShrinkJob> jobs = {{"C:\\no such folder\\IMG_1.avif", ThumbnailFormat::avif}};
  ShrinkResult got;
  WicPictureShrinker().shrink(jobs, [&](size_t, ShrinkResult result) {
    got = std::move(result);
    return true;
  });
  EXPECT_EQ(got.error, "this system has no AVIF encoder, so no thumbnail is made");
  EXPECT_EQ(got.missing, MissingDecoder::none);
}

}  // namespace
}  // namespace tavo
