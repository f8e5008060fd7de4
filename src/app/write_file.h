// Writes one whole file through the platform: create it, fill it, commit it.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace tavo {

// Creates the file (reset_attributes as Platform::create takes it), lets fill write its bytes and
// commits it. The first failure of the three comes back; a file that is not committed leaves the old
// one as it was.
Status write_file(Platform& platform, const std::string& path, bool reset_attributes,
                  const std::function<Status(ByteSink& file)>& fill);

}  // namespace tavo
