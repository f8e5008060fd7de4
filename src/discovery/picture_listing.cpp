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
  bool has_video = false;
  Status listed = platform.list(folder, [&](const DirEntry& entry) {
    if (entry.is_directory) {
      if (visit_folder) visit_folder(entry);
      return;
    }
    const auto pattern = picture_pattern(entry.name);
    if (!pattern) return;
    has_pictures_ = true;
    if (is_thumbnail(entry.name)) return;
    add(entry.name, *pattern);
    if (*pattern == kPhoneMediaPattern && media_kind(entry.name) != MediaKind::picture) {
      has_media_ = true;
      has_video = has_video || media_kind(entry.name) == MediaKind::video;
    }
  });
  // Part of a listing is not a smaller gallery: a page of it would silently drop pictures.
  if (!listed.ok()) {
    clear();
    return listed;
  }
  sort();
  if (has_video) attach_clips();
  return {};
}

std::string_view PictureListing::clip(size_t i) const {
  const auto found = std::lower_bound(clips_.begin(), clips_.end(), i,
                                      [](const Clip& clip, size_t photo) { return clip.photo < photo; });
  if (found == clips_.end() || found->photo != i) return {};
  return {text_at(found->text_at), found->name_size};
}

namespace {

// The name before its last full stop, which a Live Photo's photo and clip share.
std::string_view stem(std::string_view name) { return name.substr(0, name.rfind('.')); }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders stems as their ASCII lower-case forms; other bytes as they are.
int compare_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = ascii_lower(a[i]), y = ascii_lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A Live Photo's photo: a JPEG as the phone writes it (not .jfif), or a HEIC or HEIF.
bool may_have_clip(std::string_view name, MediaKind kind) {
  if (kind == MediaKind::heif_photo) return true;
  const auto pattern = picture_pattern(name);
  return pattern == 0 || pattern == 1;  // jpg, jpeg
}

}  // namespace

void PictureListing::attach_clips() {
  // The videos by stem, and of one stem in page order, so that each stem's first clip is found first.
  std::vector<uint32_t> videos;
  for (size_t i = 0; i < size(); ++i)
    if (kind(i) == MediaKind::video) videos.push_back(static_cast<uint32_t>(i));
  std::sort(videos.begin(), videos.end(), [this](uint32_t a, uint32_t b) {
    const int by_stem = compare_ignoring_ascii_case(stem(name(a)), stem(name(b)));
    return by_stem != 0 ? by_stem < 0 : a < b;
  });
  // Photos in page order: the first photo of a stem takes the stem's first clip, and a later photo of
  // that stem finds it taken.
  std::vector<bool> taken(videos.size()), attached(size());
  for (size_t i = 0; i < size(); ++i) {
    const std::string_view photo = name(i);
    if (!may_have_clip(photo, kind(i))) continue;
    const auto first = std::lower_bound(
        videos.begin(), videos.end(), stem(photo),
        [this](uint32_t video, std::string_view s) { return compare_ignoring_ascii_case(stem(name(video)), s) < 0; });
    if (first == videos.end() || compare_ignoring_ascii_case(stem(name(*first)), stem(photo)) != 0) continue;
    const size_t at = static_cast<size_t>(first - videos.begin());
    if (taken[at]) continue;
    taken[at] = true;
    attached[*first] = true;
    clips_.push_back({static_cast<uint32_t>(i), pictures_[*first].text_at, pictures_[*first].name_size});
  }
  if (clips_.empty()) return;
  // Out of the list go the attached clips; each photo's index moves up by the clips before it.
  size_t kept = 0;
  auto clip = clips_.begin();
  for (size_t i = 0; i < size(); ++i) {
    if (attached[i]) continue;
    if (clip != clips_.end() && clip->photo == i) (clip++)->photo = static_cast<uint32_t>(kept);
    pictures_[kept++] = pictures_[i];
  }
  pictures_.resize(kept);
}

void PictureListing::clear() {
  has_pictures_ = false;
  has_media_ = false;
  clips_.clear();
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
