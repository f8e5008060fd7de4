// The pictures of one folder, read in one pass and held in page order.
#include "discovery/picture_listing.h"

#include <algorithm>

#include "discovery/name_order.h"
#include "discovery/picture_patterns.h"

namespace tavo {

Status PictureListing::scan(Platform& platform, const std::string& folder) {
  folder_ = folder;
  clear();
  Status listed = platform.list(folder, [this](const DirEntry& entry) {
    if (entry.is_directory) return;
    const auto pattern = picture_pattern(entry.name);
    if (!pattern) return;
    has_pictures_ = true;
    if (!is_thumbnail(entry.name)) add(entry.name, *pattern);
  });
  // Part of a listing is not a smaller gallery: a page of it would silently drop pictures.
  if (!listed.ok()) {
    clear();
    return listed;
  }
  sort();
  return {};
}

void PictureListing::clear() {
  has_pictures_ = false;
  names_.clear();
  keys_.clear();
  pictures_.clear();
}

void PictureListing::add(std::string_view name, size_t pattern) {
  Picture picture;
  picture.name_at = static_cast<uint32_t>(names_.size());
  picture.name_size = static_cast<uint32_t>(name.size());
  picture.key_at = static_cast<uint32_t>(keys_.size());
  names_.append(name);
  keys_.push_back(static_cast<char>(pattern));
  append_order_key(keys_, name);
  picture.key_size = static_cast<uint32_t>(keys_.size() - picture.key_at);
  const auto eight_bytes_at = [&](size_t offset) {
    uint64_t bytes = 0;
    for (size_t i = offset; i < offset + 8; ++i)
      bytes = (bytes << 8) | (i < picture.key_size ? static_cast<unsigned char>(keys_[picture.key_at + i]) : 0);
    return bytes;
  };
  picture.key_head = eight_bytes_at(0);
  picture.key_tail = eight_bytes_at(8);
  pictures_.push_back(picture);
}

void PictureListing::sort() {
  const std::string_view keys(keys_), names(names_);
  std::sort(pictures_.begin(), pictures_.end(), [&](const Picture& a, const Picture& b) {
    if (a.key_head != b.key_head) return a.key_head < b.key_head;
    if (a.key_tail != b.key_tail) return a.key_tail < b.key_tail;
    // The padding may hide a key's end, so the whole keys decide from here.
    const int by_key = keys.substr(a.key_at, a.key_size).compare(keys.substr(b.key_at, b.key_size));
    // Names that differ only in letter case have equal keys; their own bytes decide.
    return by_key != 0 ? by_key < 0 : names.substr(a.name_at, a.name_size) < names.substr(b.name_at, b.name_size);
  });
}

}  // namespace tavo
