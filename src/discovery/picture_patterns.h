// Which file names are pictures, in which order the page lists them, and which are thumbnails.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavo {

// The picture extensions in the order the page lists them.
inline constexpr std::array<std::string_view, 8> kPictureExtensions = {"jpg", "jpeg", "jfif", "svg",
                                                                       "png", "gif",  "webp", "ico"};

// A phone's photos and clips. The page lists them after the pictures, all of them in one name order,
// so that photos and clips stand as they were taken. AVIF photos show in every current browser as
// they are; HEIC and HEIF photos and the videos are shown through stand-ins that the thumbnail run
// makes.
inline constexpr std::array<std::string_view, 7> kPhoneMediaExtensions = {"avif", "heic", "heif", "mp4",
                                                                          "m4v",  "mov",  "webm"};
inline constexpr size_t kPhoneMediaPattern = kPictureExtensions.size();

// What a listed file is, for the page and the thumbnail run.
enum class MediaKind {
  picture,     // shown by the browser as it is (the eight kinds and AVIF)
  heif_photo,  // HEIC or HEIF: shown by a JPEG thumbnail and a JPEG display copy
  video,       // shown by a poster frame as its thumbnail and played by the browser from the file
};

// The name's pattern: the index into kPictureExtensions of its extension (after its last full stop,
// any letter case), kPhoneMediaPattern for one of kPhoneMediaExtensions, or nullopt when the name
// is neither.
std::optional<size_t> picture_pattern(std::string_view name);

// The kind of a name that picture_pattern takes.
MediaKind media_kind(std::string_view name);

// Thumbnails made by the thumbnail script ("_t.") and similar derived copies ("_w.") are
// never listed; the match ignores letter case.
bool is_thumbnail(std::string_view name);

}  // namespace tavo
