// Which pictures get a thumbnail, and the thumbnail's name.
#include "discovery/thumbnail_names.h"

#include <algorithm>

#include "discovery/picture_patterns.h"

namespace tavo {

std::optional<ThumbnailFormat> thumbnail_format(std::string_view picture_name) {
  const auto pattern = picture_pattern(picture_name);
  if (!pattern) return std::nullopt;
  if (*pattern == kPhoneMediaPattern) {
    // An AVIF is thumbnailed as a WebP is, in its own format; the others get stand-ins.
    if (media_kind(picture_name) != MediaKind::picture) return std::nullopt;
    return ThumbnailFormat::avif;
  }
  // Otherwise the pattern indexes kPictureExtensions, whose entries are lower case, so "IMG.JPG"
  // also yields jpeg; svg, gif and ico fall through to nullopt.
  const std::string_view extension = kPictureExtensions[*pattern];
  if (extension == "jpg" || extension == "jpeg" || extension == "jfif") return ThumbnailFormat::jpeg;
  if (extension == "png") return ThumbnailFormat::png;
  if (extension == "webp") return ThumbnailFormat::webp;
  return std::nullopt;
}

std::string thumbnail_name(std::string_view picture_name) {
  // rfind gives npos for a name without a full stop, and min clamps it to the size: "photo"
  // becomes "photo_t" with an empty extension. Only the last full stop counts, so "a.b.png"
  // becomes "a.b_t.png".
  const size_t dot = std::min(picture_name.rfind('.'), picture_name.size());
  std::string name(picture_name.substr(0, dot));
  name.append("_t").append(picture_name.substr(dot));
  return name;
}

namespace {

std::string stand_in_name(std::string_view original_name, std::string_view marker) {
  // The same clamp applies here, so a name without a full stop still gets the ".jpg" suffix:
  // "clip" with "_t" gives "clip_t.jpg".
  const size_t dot = std::min(original_name.rfind('.'), original_name.size());
  std::string name(original_name.substr(0, dot));
  name.append(marker).append(original_name.substr(dot)).append(".jpg");
  return name;
}

}  // namespace

std::string stand_in_thumbnail_name(std::string_view original_name) { return stand_in_name(original_name, "_t"); }

std::string display_copy_name(std::string_view original_name) { return stand_in_name(original_name, "_w"); }

}  // namespace tavo
