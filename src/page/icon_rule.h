// The style rule that puts the program's icon before the heading, on the gallery page and the
// folders' page alike.
#pragma once

#include <string_view>

namespace tavo {

// Its one slot, {{icon}}, takes the icon as base64 PNG.
inline constexpr std::string_view kIconRuleLines[] = {
    R"~(.icon:after{)~",
    R"~(  background-image:)~",
    R"~(  url("data:image/png;base64,{{icon}}");)~",
    R"~(  content             : "";)~",
    R"~(  display             : inline-block;)~",
    R"~(  background-position : center;)~",
    R"~(  background-repeat   : no-repeat;)~",
    R"~(  background-size     : 1em;)~",
    R"~(  width               : 1em;)~",
    R"~(  height              : 1em;)~",
    R"~(  vertical-align      : -.1em;)~",
    R"~(  box-shadow          : 2px 2px 3px #555;)~",
    R"~(})~",
};

}  // namespace tavo
