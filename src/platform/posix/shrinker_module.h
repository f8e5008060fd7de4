// The libvips module that makes thumbnails, loaded from beside the program when it is needed.
#pragma once

#include <memory>
#include <string>

#include "thumbs/picture_shrinker.h"

// The module's one entry point: the picture library, ready to use, or null when it cannot start.
extern "C" tavo::PictureShrinker* tavo_create_picture_shrinker();

namespace tavo {

// The module's file name; the build puts it beside the program.
inline constexpr char kShrinkerModuleName[] = "tavo-vips.so";

struct LoadedShrinker {
  std::unique_ptr<PictureShrinker> shrinker;  // null on failure
  std::string error;
};

// Loads the module from the program's own folder. It stays loaded until the process ends.
LoadedShrinker load_picture_shrinker();

}  // namespace tavo
