// The thumbnail script: a batch file that makes the "_t." copies the page prefers.
#pragma once

#include "text/line_writer.h"

namespace tavo {

inline constexpr std::string_view kThumbnailScriptName = "_create-Thumbnails.cmd";

void write_thumbnail_script(LineWriter& out);

}  // namespace tavo
