// The head of the gallery page: meta data, icon, title and the whole style sheet.
#pragma once

#include "text/line_writer.h"
#include "values/local_time.h"

namespace tavo {

void write_page_head(LineWriter& out, bool german, const LocalTime& now);

}  // namespace tavo
