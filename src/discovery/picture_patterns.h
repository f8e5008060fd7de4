// Which file names are pictures, in which order the page lists them, and which are thumbnails.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavo {

// The picture extensions in the order the page lists them.
inline constexpr std::array<std::string_view, 8> kPictureExtensions = {"jpg", "jpeg", "jfif", "svg",
                                                                       "png", "gif",  "webp", "ico"};

// Index into kPictureExtensions of the name's extension (after its last full stop, any
// letter case), or nullopt when the name is no picture.
std::optional<size_t> picture_pattern(std::string_view name);

// Thumbnails made by the thumbnail script ("_t.") and similar derived copies ("_w.") are
// never listed; the match ignores letter case.
bool is_thumbnail(std::string_view name);

}  // namespace tavo
