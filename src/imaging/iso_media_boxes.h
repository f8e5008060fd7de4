// The boxes of ISO base media files (HEIC, HEIF, AVIF, MP4, MOV, M4V), walked by their headers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "imaging/capture_time_reader.h"

namespace tavo {

// A box type as the number its four letters make, most significant first.
constexpr uint32_t box_type(std::string_view letters) {
  return uint32_t(uint8_t(letters[0])) << 24 | uint32_t(uint8_t(letters[1])) << 16 |
         uint32_t(uint8_t(letters[2])) << 8 | uint8_t(letters[3]);
}

struct IsoBox {
  uint32_t type;
  uint64_t content_offset;  // past the header
  uint64_t content_size;    // as far as its size says, cut at the end of what holds it
};

// Whether the file's first bytes are the header of a box that starts an ISO media file.
bool starts_iso_media(std::string_view first_bytes);

// The box headers walks may still read, shared by a walk and the walks nested in it.
struct BoxBudget {
  uint64_t left;
  bool ran_out = false;  // a walk stopped with boxes left to read
};

// Calls visit on each box between begin and end (a file, or a box's content), in order, until visit
// returns false. Reads only the headers: 32-bit sizes, 64-bit ones, and 0 for "to the end". Stops at a
// header that is cut short or too small, and once the budget has no box left.
void walk_boxes(ByteRange& file, uint64_t begin, uint64_t end, BoxBudget& budget,
                const std::function<bool(const IsoBox&)>& visit);

// As above, with a budget of its own of a fixed number of boxes.
void walk_boxes(ByteRange& file, uint64_t begin, uint64_t end, const std::function<bool(const IsoBox&)>& visit);

// The first box of that type between begin and end.
std::optional<IsoBox> find_box(ByteRange& file, uint64_t begin, uint64_t end, uint32_t type);

}  // namespace tavo
