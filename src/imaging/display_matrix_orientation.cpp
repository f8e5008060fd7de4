// The EXIF orientation that shows a clip's frames as its display matrix does, mirrors included.
#include "imaging/display_matrix_orientation.h"

#include <cstdlib>

namespace tavo {

int display_matrix_orientation(std::span<const int32_t, 9> matrix) {
  const int64_t a = matrix[0], b = matrix[1], c = matrix[3], d = matrix[4];
  // The stored rows stay rows: each axis keeps its direction or is reversed.
  if (std::llabs(a) + std::llabs(d) >= std::llabs(b) + std::llabs(c)) {
    if (a >= 0) return d >= 0 ? 1 : 4;
    return d >= 0 ? 2 : 3;
  }
  // The stored rows become columns: a quarter turn, or a mirroring across a diagonal.
  if (b >= 0) return c >= 0 ? 5 : 6;
  return c >= 0 ? 8 : 7;
}

}  // namespace tavo
