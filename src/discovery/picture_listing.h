// The pictures of one folder, read in one pass and held in page order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/picture_patterns.h"
#include "platform/platform.h"

namespace tavo {

class PictureListing {
 public:
  // Reads the folder once. A folder that cannot be read, or whose listing fails part-way, holds no
  // pictures, and the system's reason comes back. visit_folder, when given, sees every entry that
  // names a folder, in the same one pass, for a walk over a tree.
  Status scan(Platform& platform, const std::string& folder,
              const std::function<void(const DirEntry&)>& visit_folder = nullptr);

  const std::string& folder() const { return folder_; }
  // Whether the folder holds any picture file, thumbnails included.
  bool has_pictures() const { return has_pictures_; }
  // The pictures the page lists: pattern order first, then the order of an NTFS directory.
  size_t size() const { return pictures_.size(); }
  std::string_view name(size_t i) const { return {text_at(pictures_[i].text_at), pictures_[i].name_size}; }
  // What the i-th file is, by its extension.
  MediaKind kind(size_t i) const { return media_kind(name(i)); }
  // The clip of a Live Photo: a video of the same name before its extension as the i-th file, a
  // photo, which the page shows as one entry with the clip attached; empty when there is none.
  //
  // A photo is a .jpg, .jpeg, .heic or .heif file; a clip is a video (media_kind); their names
  // before the last full stop compare ignoring ASCII letter case (IMG_0042.HEIC and img_0042.mov).
  // A name holds at most one Live Photo: its first photo in page order takes its first clip in page
  // order (IMG_1.JPG before IMG_1.HEIC, IMG_1.MOV before IMG_1.MP4), and any other photo or clip of
  // that name stays an entry of its own. An attached clip is not listed by itself.
  std::string_view clip(size_t i) const;
  // Whether any listed file is one of the phone's kinds that need the page's media additions.
  bool has_media() const { return has_media_; }

 private:
  // One picture in 24 bytes, as a folder may hold a million. The first sixteen bytes of its sort key,
  // high first and zero-padded, decide most comparisons; its name and the rest of its key lie one
  // after the other in the text blocks. File names are at most 255 bytes (POSIX) or 255 UTF-16 units
  // (Windows), so sixteen bits hold both sizes.
  struct Picture {
    uint64_t key_head, key_tail;
    uint32_t text_at;
    uint16_t name_size, key_rest_size;
  };
  static constexpr int kBlockBits = 20;
  static constexpr uint32_t kBlockSize = uint32_t{1} << kBlockBits;

  void clear();
  void add(std::string_view name, size_t pattern);
  void sort();
  // Attaches the clips of Live Photos to their photos and takes them out of the list; run on the
  // sorted list of a folder that holds a video.
  void attach_clips();
  // Room for size bytes of text; returns where they go.
  uint32_t reserve_text(size_t size);
  const char* text_at(uint32_t at) const { return blocks_[at >> kBlockBits].get() + (at & (kBlockSize - 1)); }
  char* text_at(uint32_t at) { return blocks_[at >> kBlockBits].get() + (at & (kBlockSize - 1)); }

  std::string folder_;
  bool has_pictures_ = false;
  // Names and key rests in blocks that never move: one growing string would copy everything it holds
  // each time it grows, and hold it twice meanwhile.
  std::vector<std::unique_ptr<char[]>> blocks_;
  uint32_t block_used_ = kBlockSize;
  std::string key_;  // the sort key being made, one buffer for every name
  std::vector<Picture> pictures_;
  // The attached clips, by the index of their photo, in page order; empty without Live Photos, so
  // that the entries of a folder without them keep their 24 bytes.
  struct Clip {
    uint32_t photo, text_at;
    uint16_t name_size;
  };
  std::vector<Clip> clips_;
  bool has_media_ = false;
};

}  // namespace tavo
