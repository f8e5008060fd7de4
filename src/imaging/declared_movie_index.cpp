// How large a demuxer's index of an ISO media movie grows, as the movie's own boxes declare it.
#include "imaging/declared_movie_index.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace tavo {

namespace {

// Box headers read at most, some 0.3 s of reading: a clip recorded in fragments of one frame each
// has 7 boxes a frame, 30,000 a minute.
constexpr int kMaxBoxes = 1 << 20;

uint64_t saturated_sum(uint64_t a, uint64_t b) {
  return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

class BoxWalker {
 public:
  explicit BoxWalker(ByteRange& file) : file_(file) {}

  // Calls visit(type, payload_begin, end) for each box from begin to end, in order, until one cannot
  // be read. A box whose size runs past the end is taken to the end, as in a truncated file.
  template <class Visit>
  void each_box(uint64_t begin, uint64_t end, Visit visit) {
    for (uint64_t at = begin; at + 8 <= end; ++boxes_read_) {
      if (boxes_read_ == kMaxBoxes) {
        counted_all_ = false;
        return;
      }
      std::array<std::byte, 16> header{};
      const std::optional<size_t> got = file_.read_at(at, header);
      if (!got || *got < 8) return;
      const std::string_view type(reinterpret_cast<const char*>(&header[4]), 4);
      uint64_t size = big_endian(std::span<const std::byte>(header.data(), 4));
      uint64_t header_size = 8;
      if (size == 1) {
        if (*got < 16) return;
        size = big_endian(std::span<const std::byte>(header.data() + 8, 8));
        header_size = 16;
      } else if (size == 0) {
        size = end - at;  // to the end of the enclosing box or of the file
      }
      if (size < header_size) return;
      const uint64_t box_end = size > end - at ? end : at + size;
      visit(type, at + header_size, box_end);
      at = box_end;
    }
  }

  // The 32-bit big-endian number at offset, if it lies before end.
  std::optional<uint32_t> number_at(uint64_t offset, uint64_t end) {
    std::array<std::byte, 4> bytes{};
    if (offset + 4 > end) return std::nullopt;
    const std::optional<size_t> got = file_.read_at(offset, bytes);
    if (!got || *got < 4) return std::nullopt;
    return uint32_t(big_endian(std::span<const std::byte>(bytes)));
  }

  // False once the budget of boxes ran out.
  bool counted_all() const { return counted_all_; }

 private:
  static uint64_t big_endian(std::span<const std::byte> bytes) {
    uint64_t value = 0;
    for (const std::byte b : bytes) value = value << 8 | uint64_t(b);
    return value;
  }

  ByteRange& file_;
  int boxes_read_ = 0;
  bool counted_all_ = true;
};

// A track's samples and the entries of its edit list: the numbers after a full box's version and flags.
void add_track(BoxWalker& walker, uint64_t begin, uint64_t end, DeclaredMovieIndex& index) {
  uint64_t samples = 0, edits = 0;
  walker.each_box(begin, end, [&](std::string_view type, uint64_t payload, uint64_t box_end) {
    if (type == "edts") {
      walker.each_box(payload, box_end, [&](std::string_view inner, uint64_t entries, uint64_t elst_end) {
        if (inner == "elst") edits = std::max<uint64_t>(edits, walker.number_at(entries + 4, elst_end).value_or(0));
      });
    } else if (type == "mdia") {
      walker.each_box(payload, box_end, [&](std::string_view inner, uint64_t minf, uint64_t minf_end) {
        if (inner != "minf") return;
        walker.each_box(minf, minf_end, [&](std::string_view table, uint64_t stbl, uint64_t stbl_end) {
          if (table != "stbl") return;
          walker.each_box(stbl, stbl_end, [&](std::string_view sizes, uint64_t at, uint64_t sizes_end) {
            // Both put the sample count after the version, the flags and one more 32-bit field.
            if (sizes == "stsz" || sizes == "stz2")
              samples = std::max<uint64_t>(samples, walker.number_at(at + 8, sizes_end).value_or(0));
          });
        });
      });
    }
  });
  index.samples = saturated_sum(index.samples, samples);
  index.edited_samples = saturated_sum(index.edited_samples, samples * std::max<uint64_t>(edits, 1));
}

void add_fragment(BoxWalker& walker, uint64_t begin, uint64_t end, DeclaredMovieIndex& index) {
  walker.each_box(begin, end, [&](std::string_view type, uint64_t payload, uint64_t box_end) {
    if (type != "traf") return;
    walker.each_box(payload, box_end, [&](std::string_view run, uint64_t at, uint64_t run_end) {
      if (run != "trun") return;
      const uint64_t samples = walker.number_at(at + 4, run_end).value_or(0);
      index.samples = saturated_sum(index.samples, samples);
      index.edited_samples = saturated_sum(index.edited_samples, samples);
    });
  });
}

}  // namespace

DeclaredMovieIndex declared_movie_index(ByteRange& file) {
  DeclaredMovieIndex index;
  BoxWalker walker(file);
  bool movie_read = false;
  walker.each_box(0, file.size(), [&](std::string_view type, uint64_t payload, uint64_t end) {
    if (type == "moov" && !movie_read) {
      movie_read = true;
      walker.each_box(payload, end, [&](std::string_view inner, uint64_t track, uint64_t track_end) {
        if (inner == "trak") add_track(walker, track, track_end, index);
      });
    } else if (type == "moof") {
      add_fragment(walker, payload, end, index);
    }
  });
  index.counted_all = walker.counted_all();
  if (!movie_read) return {.counted_all = index.counted_all};
  return index;
}

}  // namespace tavo
