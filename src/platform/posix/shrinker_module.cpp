// The libvips module that makes thumbnails, loaded from beside the program when it is needed.
#include "platform/posix/shrinker_module.h"

#include <dlfcn.h>

namespace tavo {

LoadedShrinker load_picture_shrinker() {
  // The dynamic loader replaces $ORIGIN with the folder of the program itself.
  const std::string path = std::string("$ORIGIN/") + kShrinkerModuleName;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return {nullptr, dlerror()};
  const auto create =
      reinterpret_cast<decltype(&tavo_create_picture_shrinker)>(dlsym(module, "tavo_create_picture_shrinker"));
  if (!create) return {nullptr, dlerror()};
  PictureShrinker* shrinker = create();
  if (!shrinker) return {nullptr, "the picture library could not start"};
  return {std::unique_ptr<PictureShrinker>(shrinker), {}};
}

}  // namespace tavo
