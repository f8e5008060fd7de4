// The script of the folders' page: covers that fall back to the picture, the search that narrows the
// folders, and the keys that move between them.
#pragma once

#include "text/line_writer.h"

namespace tavo {

void write_folders_script(LineWriter& out);

}  // namespace tavo
