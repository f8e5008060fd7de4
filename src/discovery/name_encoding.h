// The forms of a file name on the page: its source address and its display name.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Appends the name as a relative URL: every byte except - . / 0-9 A-Z _ a-z ~ becomes %XX.
// Works on the raw bytes, so a name that is not valid UTF-8 still addresses its file.
void append_source_address(std::string& out, std::string_view name);

// Appends the name as UTF-8 text; each ill-formed sequence becomes one U+FFFD.
void append_display_name(std::string& out, std::string_view name);

}  // namespace tavo
