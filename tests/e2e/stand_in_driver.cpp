// Drives the thumbnail module as the thumbnail run does, with jobs named on the command line, so
// that the stand-ins of photos and videos are tested on real files by the module itself.
//   stand_in_driver MODULE OUT_FOLDER KIND:FILE...
// KIND is thumbnail (JPEG), avif, display_copy or poster. Job i's bytes go to OUT_FOLDER/i; then
// one line per job, in order: "i ok" or "i error MISSING: the reason" (MISSING is the number of
// the MissingDecoder).
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/thumbnail_platform.h"

extern "C" tavo::PictureShrinker* tavo_create_picture_shrinker();

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stand_in_driver MODULE OUT_FOLDER KIND:FILE...\n");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  const auto create = module ? reinterpret_cast<decltype(&tavo_create_picture_shrinker)>(
                                   dlsym(module, "tavo_create_picture_shrinker"))
                             : nullptr;
  if (!create) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const std::unique_ptr<tavo::PictureShrinker> shrinker(create());
  std::vector<tavo::ShrinkJob> jobs;
  for (int i = 3; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string kind = argument.substr(0, argument.find(':'));
    const std::string file = argument.substr(kind.size() + 1);
    using enum tavo::StandIn;
    if (kind == "thumbnail") jobs.push_back({file, tavo::ThumbnailFormat::jpeg, thumbnail});
    else if (kind == "avif") jobs.push_back({file, tavo::ThumbnailFormat::avif, thumbnail});
    else if (kind == "display_copy") jobs.push_back({file, tavo::ThumbnailFormat::jpeg, display_copy});
    else if (kind == "poster") jobs.push_back({file, tavo::ThumbnailFormat::jpeg, poster});
    else {
      std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
      return 2;
    }
  }
  std::vector<tavo::ShrinkResult> results(jobs.size());
  std::vector<int> calls(jobs.size());
  shrinker->shrink(jobs, [&](size_t job, tavo::ShrinkResult result) {
    ++calls[job];
    if (result.error.empty()) std::ofstream(std::string(argv[2]) + "/" + std::to_string(job), std::ios::binary) << result.bytes;
    results[job] = std::move(result);
    return true;
  });
  for (size_t job = 0; job < jobs.size(); ++job) {
    if (calls[job] != 1) std::printf("%zu error: reported %d times\n", job, calls[job]);
    else if (results[job].error.empty()) std::printf("%zu ok\n", job);
    else {
      // The library's messages may run over several lines; the run shows the first.
      std::string error = results[job].error;
      std::replace(error.begin(), error.end(), '\n', ' ');
      std::printf("%zu error %d: %s\n", job, int(results[job].missing), error.c_str());
    }
  }
  return 0;
}
