// Text written into the page's markup so that a browser shows it exactly as it is.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Appends text for an HTML text node or a double-quoted attribute value. Only what a browser
// would read as markup in one of the two is escaped: < (a tag), " (the end of the value), CR, and
// an ampersand that would start a character reference. Every other byte, > and a bare ampersand
// as in "R&D" included, is copied unchanged.
void append_html_text(std::string& out, std::string_view text);

// Whether append_html_text would write text differently; false for almost every file name.
bool needs_html_escape(std::string_view text);

}  // namespace tavo
