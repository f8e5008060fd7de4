// The style and script of the page made by date: day headings, days built as they come near the window
// and dropped when far, and the keys, search, zoom layer and copy path over the whole roll.
#pragma once

#include "text/line_writer.h"

namespace tavo {

// Comes after the viewer script and the media script, whose functions it uses and wraps.
void write_timeline_script(LineWriter& out);

}  // namespace tavo
