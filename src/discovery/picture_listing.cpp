// The pictures of one folder, read in one pass and held in page order.
#include "discovery/picture_listing.h"

#include <algorithm>
#include <tuple>

#include "discovery/name_order.h"
#include "discovery/picture_patterns.h"

namespace tavo {

void PictureListing::scan(Platform& platform, const std::string& folder) {
  folder_ = folder;
  has_pictures_ = false;
  names_.clear();
  keys_.clear();
  pictures_.clear();
  // A folder that cannot be read simply has no pictures; the caller reports that.
  platform.list(folder, [this](const DirEntry& entry) {
    if (entry.is_directory) return;
    const auto pattern = picture_pattern(entry.name);
    if (!pattern) return;
    has_pictures_ = true;
    if (!is_thumbnail(entry.name)) add(entry.name, *pattern);
  });
  sort();
}

void PictureListing::add(std::string_view name, size_t pattern) {
  Picture picture;
  picture.name_at = static_cast<uint32_t>(names_.size());
  picture.name_size = static_cast<uint32_t>(name.size());
  picture.key_at = static_cast<uint32_t>(keys_.size());
  names_.append(name);
  append_order_key(keys_, name);
  picture.key_size = static_cast<uint32_t>(keys_.size() - picture.key_at);
  picture.pattern = static_cast<uint8_t>(pattern);
  pictures_.push_back(picture);
}

void PictureListing::sort() {
  const std::u16string_view keys(keys_);
  const std::string_view names(names_);
  std::sort(pictures_.begin(), pictures_.end(), [&](const Picture& a, const Picture& b) {
    // Ties of the upper-cased key (names differing only in case) fall back to the names.
    return std::make_tuple(a.pattern, keys.substr(a.key_at, a.key_size), names.substr(a.name_at, a.name_size)) <
           std::make_tuple(b.pattern, keys.substr(b.key_at, b.key_size), names.substr(b.name_at, b.name_size));
  });
}

}  // namespace tavo
