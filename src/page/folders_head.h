// The head of the folders' page: meta data, icon, title and its style sheet, which takes the gallery
// page's colours and type.
#pragma once

#include <string_view>

#include "text/line_writer.h"
#include "values/local_time.h"

namespace tavo {

// title is the page's title as markup, already escaped.
void write_folders_head(LineWriter& out, bool german, std::string_view title, const LocalTime& now);

}  // namespace tavo
