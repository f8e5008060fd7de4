// The program's version, as its notices, page and Windows resources show it.
#pragma once

#include <string_view>

namespace tavo {

inline constexpr std::string_view kVersion = "1.0.0.2";

}  // namespace tavo
