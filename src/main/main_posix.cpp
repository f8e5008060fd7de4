// The Linux program: reads its few options, then runs once on the POSIX platform.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "platform/posix/posix_folders.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/posix_thumbnail_host.h"
#include "platform/posix/shrinker_module.h"
#include "text/identity.h"
#include "text/terminal_text.h"

namespace {

constexpr std::string_view kProgram = "tavo";
constexpr std::string_view kWithoutFolder =
    "Without FOLDER, the current folder is used when it holds pictures, otherwise\n"
    "the program's own folder.";

// fwrite writes exactly the text's bytes, with no format interpretation of any '%' in it.
void print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

int main(int argc, char** argv) {
  // Skips argv[0]; the views point into argv, which stays valid until main returns.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const tavo::CommandLine line = tavo::parse_command_line(arguments);
  switch (line.action) {
    case tavo::CommandLine::Action::help:
      print(stdout, tavo::help_text(kProgram, kWithoutFolder));
      return 0;
    case tavo::CommandLine::Action::version:
      // kVersion is a string_view, so its length bounds the printf output instead of a terminating
      // NUL.
      std::printf("tavo %.*s\n", int(tavo::kVersion.size()), tavo::kVersion.data());
      return 0;
    case tavo::CommandLine::Action::bad_usage:
      // The problem may quote an argument, which a terminal gets escaped.
      print(stderr, "tavo: " + (isatty(STDERR_FILENO) ? tavo::terminal_text(line.problem) : line.problem) + "\n" +
                        tavo::usage_text(kProgram) + "\n");
      return tavo::kFailed;
    case tavo::CommandLine::Action::run:
      break;
  }
  // Help, version and bad usage have returned by here, so the platform is set up only for a real
  // run.
  tavo::PosixPlatform platform;
  tavo::RunRequest request;
  if (line.folder) request.folder = tavo::absolute_folder(*line.folder);
  tavo::PosixThumbnailHost host(platform.user_prefers_german());
  tavo::ModuleShrinker shrinker;
  if (line.thumbnails)
    request.thumbnails.emplace(tavo::ThumbnailTools{host, shrinker, tavo::DecoderSource::shared_libraries});
  request.subfolders = line.subfolders;
  request.order = line.order;
  // The host serves as progress for every run, with or without thumbnails; it is a local of main,
  // so the pointer stays valid until run returns.
  request.progress = &host;
  // run's result becomes the process's exit code.
  return tavo::run(platform, request);
}
