// Fuzz target: the EXIF orientation read from a JPEG's first bytes, and the turn that undoes it. Any
// input gives an orientation from 1 to 8 without reading outside it (the sanitizers watch); the input
// then also fills a small pixel buffer, whose turn must move every pixel and be undone by the inverse
// turn.
#include <cstdint>
#include <string_view>

#include "imaging/exif_orientation.h"
#include "imaging/upright_pixels.h"
#include "oracles.h"

namespace {

using tavo::fuzz::check;

// The orientation that undoes the given one: the quarter turns undo each other, the rest themselves.
int inverse(int orientation) { return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int orientation = tavo::jpeg_exif_orientation(bytes);
  check(orientation >= 1 && orientation <= 8, "the orientation is one of the eight");

  // A buffer of up to 7x7 pixels of 1 to 4 channels, shaped by the first bytes and filled with the rest.
  if (size < 4) return 0;
  tavo::PixelBuffer stored{1 + data[0] % 7, 1 + data[1] % 7, 1 + data[2] % 4, {}};
  stored.bytes.resize(size_t(stored.width) * stored.height * stored.channels);
  for (size_t i = 0; i < stored.bytes.size(); ++i) stored.bytes[i] = data[3 + i % (size - 3)];
  for (int turn = 1; turn <= 8; ++turn) {
    const tavo::PixelBuffer upright = tavo::turned_upright(stored, turn);
    check(upright.bytes.size() == stored.bytes.size(), "a turn keeps every pixel");
    check(tavo::swaps_sides(turn) ? upright.width == stored.height : upright.width == stored.width,
          "a quarter turn swaps the sides, any other turn keeps them");
    const tavo::PixelBuffer back = tavo::turned_upright(upright, inverse(turn));
    check(back.width == stored.width && back.height == stored.height && back.bytes == stored.bytes,
          "the inverse turn gives back the stored pixels");
  }
  return 0;
}
