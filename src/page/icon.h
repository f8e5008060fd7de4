// The program's icon, a framed landscape of 32 x 32 pixels, as base64 PNG for the page.
#pragma once

#include <string_view>

namespace tavo {

inline constexpr std::string_view kIconPngBase64 =
#include "page/icon_base64.inc"
    ;

}  // namespace tavo
