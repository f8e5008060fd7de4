// The style and script that a gallery page listing a phone's files adds to the viewer script:
// stand-in thumbnails, tiles where they are missing, badges, and videos in the zoom layer.
#pragma once

#include "text/line_writer.h"

namespace tavo {

void write_media_script(LineWriter& out, bool german);

}  // namespace tavo
