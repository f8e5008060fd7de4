// The body of the gallery page around the picture entries: zoom layer, heading, search, footer.
#pragma once

#include "text/line_writer.h"
#include "values/local_time.h"

namespace tavo {

void write_body_head(LineWriter& out, bool german);
void write_footer(LineWriter& out, bool german, const LocalTime& now);

}  // namespace tavo
