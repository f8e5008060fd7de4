// The order of names within one picture pattern: that of an NTFS directory, on every system.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Upper-case form of one UTF-16 unit, as a case-folding file system sees it.
char16_t upcase_unit(char16_t unit);

// Appends the name's sort key: its UTF-16 units, each upper-cased and written in the UTF-8 form
// of its value, so that comparing keys byte by byte compares the units. Bytes that are not valid
// UTF-8 (possible on POSIX) become the units 0xDC80 to 0xDCFF, so every name has a key.
void append_order_key(std::string& out, std::string_view name);

}  // namespace tavo
