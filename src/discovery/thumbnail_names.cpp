// Which pictures get a thumbnail, and the thumbnail's name.
#include "discovery/thumbnail_names.h"

#include <algorithm>

#include "discovery/picture_patterns.h"

namespace tavo {

std::optional<ThumbnailFormat> thumbnail_format(std::string_view picture_name) {
  const auto pattern = picture_pattern(picture_name);
  if (!pattern) return std::nullopt;
  const std::string_view extension = kPictureExtensions[*pattern];
  if (extension == "jpg" || extension == "jpeg" || extension == "jfif") return ThumbnailFormat::jpeg;
  if (extension == "png") return ThumbnailFormat::png;
  if (extension == "webp") return ThumbnailFormat::webp;
  return std::nullopt;
}

std::string thumbnail_name(std::string_view picture_name) {
  const size_t dot = std::min(picture_name.rfind('.'), picture_name.size());
  std::string name(picture_name.substr(0, dot));
  name.append("_t").append(picture_name.substr(dot));
  return name;
}

}  // namespace tavo
