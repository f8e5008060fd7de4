// The libvips module that makes thumbnails, loaded from beside the program when it is needed.
#include "platform/posix/shrinker_module.h"

#include <dlfcn.h>

namespace tavo {

namespace {

// The picture library, or the reason why it is not there.
std::unique_ptr<PictureShrinker> load(std::string& error) {
  // Beside the program in the build tree, in the private library folder once installed. The
  // dynamic loader replaces $ORIGIN with the folder of the program itself.
  void* module = nullptr;
  for (const char* folder : {"$ORIGIN/", "$ORIGIN/" TAVO_INSTALLED_MODULE_DIR "/"}) {
    module = dlopen((folder + std::string(kShrinkerModuleName)).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module) break;
  }
  const auto create =
      module ? reinterpret_cast<decltype(&tavo_create_picture_shrinker)>(dlsym(module, "tavo_create_picture_shrinker"))
             : nullptr;
  if (!create) {
    error = dlerror();
    return nullptr;
  }
  std::unique_ptr<PictureShrinker> shrinker(create());
  if (!shrinker) error = "the picture library could not start";
  return shrinker;
}

}  // namespace

PictureShrinker* ModuleShrinker::module() {
  if (!loaded_ && error_.empty()) loaded_ = load(error_);
  return loaded_.get();
}

std::optional<PictureSize> ModuleShrinker::measure(const std::string& path) {
  return module() ? loaded_->measure(path) : std::nullopt;
}

void ModuleShrinker::shrink(std::span<const ShrinkJob> jobs,
                            const std::function<bool(size_t job, ShrinkResult result)>& done) {
  if (module()) return loaded_->shrink(jobs, done);
  for (size_t job = 0; job < jobs.size(); ++job) {
    if (!done(job, {{}, error_})) return;
  }
}

}  // namespace tavo
