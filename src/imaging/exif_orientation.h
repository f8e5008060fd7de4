// The orientation a camera recorded in a JPEG's EXIF block, read from the file's first bytes.
#pragma once

#include <string_view>

namespace tavo {

// The EXIF orientation (1 to 8, as the EXIF standard numbers the eight turns and mirrorings) from the
// APP1 "Exif" segment of a JPEG whose first bytes are given; 1, upright as stored, when the bytes are
// no JPEG, hold no EXIF block or no orientation, are cut short, or give a value outside 1 to 8.
// Every offset in the block is checked against its bounds, so any input is safe.
int jpeg_exif_orientation(std::string_view jpeg_head);

}  // namespace tavo
