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
// - tavo --thumbnails, by this function, makes them for .jpg, .jpeg, .jfif, .png, .webp and .avif, but not
//   for .gif, whose animation a still copy would lose: the page shows those pictures whole.
// The format of the picture's thumbnail; nullopt for a picture that gets none.
std::optional<ThumbnailFormat> thumbnail_format(std::string_view picture_name);

// The picture's name with "_t" before its extension, the extension kept as it is: the name the
// page's script asks for.
std::string thumbnail_name(std::string_view picture_name);

// The stand-ins of a HEIC or HEIF photo or of a video, which browsers do not show from the disk: a
// JPEG thumbnail (a video's poster frame) and, for a photo, a JPEG display copy for the zoom layer.
// The marker goes before the original's extension and ".jpg" after it ("IMG_1.HEIC" gives
// "IMG_1_t.HEIC.jpg" and "IMG_1_w.HEIC.jpg"): the search never lists such a name, and it is never
// the thumbnail of another picture (whose "_t." comes right before its last extension), so
// "IMG_1.JPG" and "IMG_1.HEIC" side by side keep apart.
std::string stand_in_thumbnail_name(std::string_view original_name);
std::string display_copy_name(std::string_view original_name);

}  // namespace tavo
