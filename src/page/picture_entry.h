// The lines that show one picture on the page: a figure with the image and its caption.
#pragma once

#include <string_view>

#include "text/line_writer.h"

namespace tavo {

void write_picture_entry(LineWriter& out, std::string_view name);

}  // namespace tavo
