// Names made safe to show on a terminal: no byte of them can move the cursor, retitle the window or
// clear the screen.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The text as a terminal may show it. Each control character (C0 and DEL, and C1 from U+0080 to
// U+009F) and each byte that is not part of well-formed UTF-8 becomes a backslash escape: \a \b \t
// \n \v \f \r \e where one exists, \xHH for each byte otherwise. A backslash becomes two, so that
// every escape reads one way. All else stays as it is.
std::string terminal_text(std::string_view text);

}  // namespace tavo
