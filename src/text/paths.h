// Small operations on path text shared by the platforms.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The path without its last separator and what follows it. A path without a separator, or
// whose only separator is its first character, comes back whole.
std::string_view directory_part(std::string_view path, char separator);

// The folder with exactly one separator at its end, as the run joins file names to it.
std::string with_trailing_separator(std::string_view folder, char separator);

}  // namespace tavo
