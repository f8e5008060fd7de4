// The EXIF orientation that shows a clip's frames as its display matrix does, mirrors included.
#pragma once

#include <cstdint>
#include <span>

namespace tavo {

// The EXIF orientation (1 to 8) nearest to a video track's display matrix, given as ISO media files
// and FFmpeg store it: nine numbers a b u / c d v / x y w row by row, which take a stored pixel (x, y)
// to (a x + c y, b x + d y) on the screen. A matrix that mirrors gives one of the mirroring orientations
// (2, 4, 5, 7); one turned between quarters gives the nearest quarter; one of zeros gives 1.
int display_matrix_orientation(std::span<const int32_t, 9> matrix);

}  // namespace tavo
