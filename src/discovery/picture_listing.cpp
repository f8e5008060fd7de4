// The pictures of one folder, read in one pass and held in page order.
#include "discovery/picture_listing.h"

#include <algorithm>

#include "discovery/name_order.h"
#include "discovery/picture_patterns.h"

namespace tavo {

Status PictureListing::scan(Platform& platform, const std::string& folder,
                            const std::function<void(const DirEntry&)>& visit_folder) {
  folder_ = folder;
  clear();
  Status listed = platform.list(folder, [&](const DirEntry& entry) {
    if (entry.is_directory) {
      if (visit_folder) visit_folder(entry);
      return;
    }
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

std::string_view PictureListing::clip(size_t) const { return {}; }

bool PictureListing::has_media() const {
  for (size_t i = 0; i < size(); ++i)
    if (kind(i) != MediaKind::picture || !clip(i).empty()) return true;
  return false;
}

void PictureListing::clear() {
  has_pictures_ = false;
  blocks_.clear();
  block_used_ = kBlockSize;
  pictures_.clear();
}

uint32_t PictureListing::reserve_text(size_t size) {
  if (block_used_ + size > kBlockSize) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    block_used_ = 0;
  }
  const uint32_t at = static_cast<uint32_t>(((blocks_.size() - 1) << kBlockBits) | block_used_);
  block_used_ += static_cast<uint32_t>(size);
  return at;
}

void PictureListing::add(std::string_view name, size_t pattern) {
  key_.assign(1, static_cast<char>(pattern));
  append_order_key(key_, name);
  const std::string_view key(key_);
  const std::string_view rest = key.size() > 16 ? key.substr(16) : std::string_view();
  const auto eight_bytes_at = [&](size_t offset) {
    uint64_t bytes = 0;
    for (size_t i = offset; i < offset + 8; ++i)
      bytes = (bytes << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0);
    return bytes;
  };
  Picture picture;
  picture.key_head = eight_bytes_at(0);
  picture.key_tail = eight_bytes_at(8);
  picture.name_size = static_cast<uint16_t>(name.size());
  picture.key_rest_size = static_cast<uint16_t>(rest.size());
  picture.text_at = reserve_text(name.size() + rest.size());
  char* text = text_at(picture.text_at);
  name.copy(text, name.size());
  rest.copy(text + name.size(), rest.size());
  pictures_.push_back(picture);
}

void PictureListing::sort() {
  std::sort(pictures_.begin(), pictures_.end(), [this](const Picture& a, const Picture& b) {
    if (a.key_head != b.key_head) return a.key_head < b.key_head;
    if (a.key_tail != b.key_tail) return a.key_tail < b.key_tail;
    // Only the first key byte, the pattern, can be zero, so equal padded beginnings mean either two
    // keys of at most sixteen bytes that are equal, or two longer keys whose rests decide.
    const char* a_text = text_at(a.text_at);
    const char* b_text = text_at(b.text_at);
    const std::string_view a_rest(a_text + a.name_size, a.key_rest_size), b_rest(b_text + b.name_size, b.key_rest_size);
    if (const int by_key = a_rest.compare(b_rest); by_key != 0) return by_key < 0;
    // Names that differ only in letter case have equal keys; their own bytes decide.
    return std::string_view(a_text, a.name_size) < std::string_view(b_text, b.name_size);
  });
}

}  // namespace tavo
