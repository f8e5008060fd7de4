// The head of the gallery page: meta data, icon, title and the whole style sheet.
#pragma once

#include <span>
#include <string_view>

#include "text/line_writer.h"
#include "values/local_time.h"

namespace tavo {

// more_meta: lines that follow the page's own meta data, early in the file, where a later run finds them
// by reading its first few kilobytes.
void write_page_head(LineWriter& out, bool german, const LocalTime& now,
                     std::span<const std::string_view> more_meta = {});

}  // namespace tavo
