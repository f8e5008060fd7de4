// The Linux program: reads its few options, then runs once on the POSIX platform.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/run.h"
#include "platform/posix/posix_folders.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/posix_thumbnail_host.h"
#include "platform/posix/shrinker_module.h"
#include "text/identity.h"

namespace {

constexpr std::string_view kUsage = "usage: tavo [--thumbnails] [FOLDER]";
constexpr std::string_view kHelp =
    "usage: tavo [--thumbnails] [FOLDER]\n"
    "\n"
    "Writes the gallery page \"!pictures.html\" and the thumbnail script \"_create-Thumbnails.cmd\"\n"
    "into FOLDER. Without FOLDER, the current folder is used when it holds pictures, otherwise\n"
    "the program's own folder.\n"
    "\n"
    "  --thumbnails  first make the \"_t.\" thumbnails that the page shows (photo.jpg gets\n"
    "                photo_t.jpg) for the jpg, jpeg, jfif, png and webp pictures it lists:\n"
    "                192 pixels high, at most 768 wide, upright, sRGB, without metadata.\n"
    "                A thumbnail newer than its picture is kept. Pictures that cannot be\n"
    "                read are named and skipped; a summary ends the run.\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Exit codes: 0 page written, 1 no pictures found, 2 folder not read, page not written or bad usage.\n";

int usage_error(std::string_view message) {
  std::fprintf(stderr, "tavo: %.*s\n%.*s\n", int(message.size()), message.data(), int(kUsage.size()), kUsage.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> folder;
  bool options_end = false, thumbnails = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg == "--help") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    } else if (!options_end && arg == "--version") {
      std::printf("tavo %.*s\n", int(tavo::kVersion.size()), tavo::kVersion.data());
      return 0;
    } else if (!options_end && arg == "--thumbnails") {
      thumbnails = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option " + std::string(arg));
    } else if (arg.empty()) {
      return usage_error("empty folder name");
    } else if (folder) {
      return usage_error("more than one folder given");
    } else {
      folder = std::string(arg);
    }
  }
  tavo::PosixPlatform platform;
  tavo::RunRequest request;
  if (folder) request.folder = tavo::absolute_folder(*folder);
  tavo::PosixThumbnailHost host;
  tavo::ModuleShrinker shrinker;
  if (thumbnails) request.thumbnails.emplace(tavo::ThumbnailTools{host, shrinker});
  return tavo::run(platform, request);
}
