// The pictures of one folder, read in one pass and held in page order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tavo {

class PictureListing {
 public:
  // Reads the folder once. A folder that cannot be read, or whose listing fails part-way, holds no
  // pictures, and the system's reason comes back.
  Status scan(Platform& platform, const std::string& folder);

  const std::string& folder() const { return folder_; }
  // Whether the folder holds any picture file, thumbnails included.
  bool has_pictures() const { return has_pictures_; }
  // The pictures the page lists: pattern order first, then the order of an NTFS directory.
  size_t size() const { return pictures_.size(); }
  std::string_view name(size_t i) const {
    return std::string_view(names_).substr(pictures_[i].name_at, pictures_[i].name_size);
  }

 private:
  struct Picture {
    // The key's first sixteen bytes, high first, zero-padded: most comparisons end here.
    uint64_t key_head, key_tail;
    uint32_t name_at, name_size, key_at, key_size;
  };
  void clear();
  void add(std::string_view name, size_t pattern);
  void sort();

  std::string folder_;
  bool has_pictures_ = false;
  std::string names_;  // all names, end to end
  std::string keys_;   // all sort keys, end to end, each led by its pattern
  std::vector<Picture> pictures_;
};

}  // namespace tavo
