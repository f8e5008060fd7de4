// The viewer script of the gallery page: thumbnails, zoom layer, keys, search, copy path.
#pragma once

#include "text/line_writer.h"

namespace tavo {

void write_viewer_script(LineWriter& out, bool german);

}  // namespace tavo
