// Turning and mirroring a small decoded picture upright by its EXIF orientation, and the size it
// is shrunk to.
#include "imaging/upright_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavo {

bool swaps_sides(int orientation) { return orientation >= 5 && orientation <= 8; }

PixelBuffer turned_upright(const PixelBuffer& stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int w = stored.width, h = stored.height, channels = stored.channels;
  PixelBuffer upright;
  upright.channels = channels;
  upright.width = swaps_sides(orientation) ? h : w;
  upright.height = swaps_sides(orientation) ? w : h;
  upright.bytes.resize(stored.bytes.size());
  // For each pixel of the upright picture, the stored pixel it shows.
  for (int y = 0; y < upright.height; ++y) {
    for (int x = 0; x < upright.width; ++x) {
      int from_x = x, from_y = y;
      switch (orientation) {
        case 2:
          from_x = w - 1 - x;
          break;  // mirrored left to right
        case 3:
          from_x = w - 1 - x, from_y = h - 1 - y;
          break;  // upside down
        case 4:
          from_y = h - 1 - y;
          break;  // mirrored top to bottom
        case 5:
          from_x = y, from_y = x;
          break;  // mirrored along the main diagonal
        case 6:
          from_x = y, from_y = h - 1 - x;
          break;  // stored a quarter turn anticlockwise
        case 7:
          from_x = w - 1 - y, from_y = h - 1 - x;
          break;  // mirrored along the other diagonal
        case 8:
          from_x = w - 1 - y, from_y = x;
          break;  // stored a quarter turn clockwise
      }
      std::memcpy(&upright.bytes[(size_t(y) * upright.width + x) * channels],
                  &stored.bytes[(size_t(from_y) * w + from_x) * channels], channels);
    }
  }
  return upright;
}

PixelSize fitted_size(PixelSize picture, PixelSize box) {
  if (picture.width <= box.width && picture.height <= box.height) return picture;
  const double scale = std::min(double(box.width) / picture.width, double(box.height) / picture.height);
  return {std::max(1, int(std::lround(picture.width * scale))), std::max(1, int(std::lround(picture.height * scale)))};
}

}  // namespace tavo
