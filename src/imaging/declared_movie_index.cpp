// How large a demuxer's index of an ISO media movie grows, as the movie's own boxes declare it.
#include "imaging/declared_movie_index.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "imaging/byte_order.h"
#include "imaging/byte_range_reading.h"
#include "imaging/iso_media_boxes.h"

namespace tavo {

namespace {

// Box headers read at most, some 0.3 s of reading: a clip recorded in fragments of one frame each
// has 7 boxes a frame, 30,000 a minute.
constexpr uint64_t kMaxBoxes = 1 << 20;

uint64_t saturated_sum(uint64_t a, uint64_t b) {
  return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t content_end(const IsoBox& box) { return box.content_offset + box.content_size; }

// The 32-bit number that many bytes into the box's content, 0 where the box ends first.
uint64_t number_in(ByteRange& file, const IsoBox& box, uint64_t offset) {
  if (offset + 4 > box.content_size) return 0;
  const auto bytes = read_bytes(file, box.content_offset + offset, 4);
  return bytes && bytes->size() == 4 ? big_endian(*bytes, 4) : 0;
}

// The boxes of a movie, all walked on one budget.
struct MovieBoxes {
  ByteRange& file;
  BoxBudget budget{kMaxBoxes};

  // Calls visit on each box inside the box, in order.
  void each_in(const IsoBox& box, const std::function<void(const IsoBox&)>& visit) {
    walk_boxes(file, box.content_offset, content_end(box), budget, [&](const IsoBox& inner) {
      visit(inner);
      return true;
    });
  }
};

// A track's samples and the entries of its edit list: the numbers after a full box's version and flags.
void add_track(MovieBoxes& boxes, const IsoBox& track, DeclaredMovieIndex& index) {
  uint64_t samples = 0, edits = 0;
  boxes.each_in(track, [&](const IsoBox& part) {
    if (part.type == box_type("edts")) {
      boxes.each_in(part, [&](const IsoBox& list) {
        if (list.type == box_type("elst")) edits = std::max(edits, number_in(boxes.file, list, 4));
      });
    } else if (part.type == box_type("mdia")) {
      boxes.each_in(part, [&](const IsoBox& media) {
        if (media.type != box_type("minf")) return;
        boxes.each_in(media, [&](const IsoBox& table) {
          if (table.type != box_type("stbl")) return;
          boxes.each_in(table, [&](const IsoBox& sizes) {
            // Both put the sample count after the version, the flags and one more 32-bit field.
            if (sizes.type == box_type("stsz") || sizes.type == box_type("stz2"))
              samples = std::max(samples, number_in(boxes.file, sizes, 8));
          });
        });
      });
    }
  });
  index.samples = saturated_sum(index.samples, samples);
  index.edited_samples = saturated_sum(index.edited_samples, samples * std::max<uint64_t>(edits, 1));
}

void add_fragment(MovieBoxes& boxes, const IsoBox& fragment, DeclaredMovieIndex& index) {
  boxes.each_in(fragment, [&](const IsoBox& track) {
    if (track.type != box_type("traf")) return;
    boxes.each_in(track, [&](const IsoBox& run) {
      if (run.type != box_type("trun")) return;
      const uint64_t samples = number_in(boxes.file, run, 4);
      index.samples = saturated_sum(index.samples, samples);
      index.edited_samples = saturated_sum(index.edited_samples, samples);
    });
  });
}

}  // namespace

DeclaredMovieIndex declared_movie_index(ByteRange& file) {
  DeclaredMovieIndex index;
  MovieBoxes boxes{file};
  bool movie_read = false;
  walk_boxes(file, 0, file.size(), boxes.budget, [&](const IsoBox& box) {
    if (box.type == box_type("moov") && !movie_read) {
      movie_read = true;
      boxes.each_in(box, [&](const IsoBox& track) {
        if (track.type == box_type("trak")) add_track(boxes, track, index);
      });
    } else if (box.type == box_type("moof")) {
      add_fragment(boxes, box, index);
    }
    return true;
  });
  index.counted_all = !boxes.budget.ran_out;
  if (!movie_read) return {.counted_all = index.counted_all};
  return index;
}

}  // namespace tavo
