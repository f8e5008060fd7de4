// Turning and mirroring a small decoded picture upright by its EXIF orientation, and the size it
// is shrunk to.
#pragma once

#include <cstdint>
#include <vector>

namespace tavo {

// Pixels row by row from the top, each of `channels` bytes, rows without padding.
struct PixelBuffer {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> bytes;
};

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Whether the orientation (1 to 8) turns the picture by a quarter, so that its width becomes its height.
bool swaps_sides(int orientation);

// The pixels as they are to be seen: an orientation of 2 to 8 is undone (mirrored, turned by a half
// or a quarter); 1 and values outside 1 to 8 leave the pixels as stored.
PixelBuffer turned_upright(const PixelBuffer& stored, int orientation);

// The size of a picture shrunk to fit the box, keeping its proportions; never larger than it is, and
// never smaller than one pixel a side.
PixelSize fitted_size(PixelSize picture, PixelSize box);

}  // namespace tavo
