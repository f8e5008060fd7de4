// Which pictures get a thumbnail, and the thumbnail's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/thumbnail_platform.h"

namespace tavo {

// Which pictures have thumbnails is decided in three places, and they differ on purpose; none is to
// be made to match another:
// - the page's script (page/viewer_script.cpp) asks for the "_t." thumbnail of every picture but
//   .svg and .ico, and shows the full picture where there is none;
// - the batch file (thumbs/thumbnail_script.cpp) makes them for .jpg, .jpeg, .webp and .png;
// - tavo --thumbnails, by this function, makes them for .jpg, .jpeg, .jfif, .png and .webp, but not
//   for .gif, whose animation a still copy would lose: the page shows those pictures whole.
// The format of the picture's thumbnail; nullopt for a picture that gets none.
std::optional<ThumbnailFormat> thumbnail_format(std::string_view picture_name);

// The picture's name with "_t" before its extension, the extension kept as it is: the name the
// page's script asks for.
std::string thumbnail_name(std::string_view picture_name);

}  // namespace tavo
