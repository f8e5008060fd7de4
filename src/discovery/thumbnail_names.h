// Which pictures get a thumbnail, and the thumbnail's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/thumbnail_platform.h"

namespace tavo {

// The format of the picture's thumbnail, or nullopt for the types the page shows whole: drawings
// (svg), icons (ico) and gif, whose animation a still copy would lose.
std::optional<ThumbnailFormat> thumbnail_format(std::string_view picture_name);

// The picture's name with "_t" before its extension, the extension kept as it is: the name the
// page's script asks for.
std::string thumbnail_name(std::string_view picture_name);

}  // namespace tavo
