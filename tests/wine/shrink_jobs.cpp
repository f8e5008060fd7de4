// Runs Tavo.exe's picture library on jobs given on the command line, for the Wine tests of the
// stand-ins: shrink_jobs.exe MAKE FILE OUTPUT [MAKE FILE OUTPUT ...], MAKE one of thumbnail,
// display_copy, poster (all JPEG). Writes each result to OUTPUT and prints one line a job:
// "FILE: made" or "FILE: failed (missing NAME): REASON".
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/wic_picture_shrinker.h"
#include "platform/win32/win32_text.h"

int wmain(int argc, wchar_t** argv) {
  using namespace tavo;
  if (argc < 4 || (argc - 1) % 3 != 0) {
    std::fprintf(stderr, "usage: shrink_jobs.exe MAKE FILE OUTPUT [MAKE FILE OUTPUT ...]\n");
    return 2;
  }
  std::vector<ShrinkJob> jobs;
  std::vector<std::wstring> outputs;
  for (int at = 1; at + 2 < argc; at += 3) {
    const std::wstring make = argv[at];
    const StandIn stand_in = make == L"poster"         ? StandIn::poster
                             : make == L"display_copy" ? StandIn::display_copy
                                                       : StandIn::thumbnail;
    jobs.push_back({to_utf8(argv[at + 1]), ThumbnailFormat::jpeg, stand_in});
    outputs.push_back(argv[at + 2]);
  }
  static const char* const kMissing[] = {"none", "heif", "hevc", "video"};
  std::vector<std::string> lines(jobs.size());
  WicPictureShrinker shrinker;
  shrinker.shrink(jobs, [&](size_t job, ShrinkResult result) {
    if (result.error.empty()) {
      std::ofstream(outputs[job].c_str(), std::ios::binary) << result.bytes;
      lines[job] = jobs[job].picture + ": made";
    } else {
      lines[job] = jobs[job].picture + ": failed (missing " + kMissing[int(result.missing)] + "): " + result.error;
    }
    return true;
  });
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}
