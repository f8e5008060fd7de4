// Tavo.exe's picture library on what is no picture file (under Wine here): only a file on a disk goes
// to a decoder.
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
  const std::vector<ShrinkJob> jobs = {{to_utf8(pipe), ThumbnailFormat::jpeg}, {"\\\\.\\NUL", ThumbnailFormat::png}};
  std::vector<std::string> errors(jobs.size());
  WicPictureShrinker shrinker;
  shrinker.shrink(jobs, [&](size_t job, ShrinkResult result) {
    errors[job] = result.error;
    return true;
  });
  for (size_t job = 0; job < jobs.size(); ++job) EXPECT_EQ(errors[job], "not a regular file") << jobs[job].picture;
}

}  // namespace
}  // namespace tavo
