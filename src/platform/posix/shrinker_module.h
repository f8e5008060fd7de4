// The libvips module that makes thumbnails, loaded from beside the program when it is needed.
#pragma once

#include <memory>
#include <string>

#include "platform/thumbnail_platform.h"

// The module's one entry point: the picture library, ready to use, or null when it cannot start.
extern "C" tavo::PictureShrinker* tavo_create_picture_shrinker();

namespace tavo {

// The module's file name.
inline constexpr char kShrinkerModuleName[] = "tavo-vips.so";

// Loads the module, found relative to the program, at the first picture to shrink: loading libvips
// and its plugins takes longer than a whole run that finds every thumbnail up to date. When the
// module cannot be loaded, every picture fails with the reason (and measures as none: nothing is
// written then). It stays loaded until the process ends.
class ModuleShrinker final : public PictureShrinker {
 public:
  std::optional<PictureSize> measure(const std::string& path) override;
  void shrink(std::span<const ShrinkJob> jobs,
              const std::function<bool(size_t job, ShrinkResult result)>& done) override;

 private:
  // The module, loaded at the first call; null when it could not be, error_ then says why.
  PictureShrinker* module();
  std::unique_ptr<PictureShrinker> loaded_;
  std::string error_;
};

}  // namespace tavo
