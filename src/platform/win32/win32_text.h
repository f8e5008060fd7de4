// Text rules of the Windows platform: the core's UTF-8 against the UTF-16 of the W functions, and the
// extended-length form of paths. Pure functions, so the Windows unit tests can check them.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// UTF-16 to UTF-8 without loss: an unpaired surrogate, which Windows allows in names, becomes its
// own three-byte sequence (the generalized form known as WTF-8), so the path still names its folder
// after the trip through the core.
std::string to_utf8(std::wstring_view text);

// An entry's name as a folder listing hands it to the core, into the listing's one buffer: UTF-8
// with each unpaired surrogate dropped, as the page shows names. False when one was dropped: the
// name then no longer names the entry, and may name another.
bool entry_name_to_utf8(std::u16string_view name, std::string& out);

// UTF-8 to UTF-16; also reverses to_utf8 for unpaired surrogates. Each ill-formed sequence becomes
// one U+FFFD.
std::wstring to_wide(std::string_view text);

// A notice or dialog text: as to_wide, with each LF turned into the CR that boxes and dialog titles
// take as line break.
std::wstring box_text(std::string_view text);

// The path in the "\\?\" form that lifts the 260-character limit of the file functions: drive paths
// gain the prefix, UNC paths become \\?\UNC\server\share\...; paths already in that form and relative
// paths stay as they are. The form turns off the system's name parsing, so the path must already be
// canonical, as the paths the system itself hands out are.
std::wstring extended_length_path(std::wstring path);

}  // namespace tavo
