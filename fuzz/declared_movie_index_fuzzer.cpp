// Fuzz target: the index a movie's boxes declare, counted from any bytes before a demuxer opens them.
// The count reads each box header at most once and one number of each box it reads a number from, so
// its reads are bounded by the bytes themselves: boxes on one level are at least 8 bytes each and
// never overlap, and the deepest number lies seven levels down. No input this size may exhaust the
// budget, the edited index is never smaller than the samples it repeats, and bytes without a movie
// box declare nothing (the sanitizers watch the rest).
#include <cstdint>
#include <string_view>

#include "counting_range.h"
#include "imaging/declared_movie_index.h"
#include "oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavo::fuzz::CountingRange file(bytes);
  const auto index = tavo::declared_movie_index(file);
  using tavo::fuzz::check;
  constexpr uint64_t kLevels = 7;
  check(file.reads <= kLevels * 2 * (size / 8 + 1), "at most a header and a number read per box on each level");
  check(size >= (uint64_t{1} << 20) || index.counted_all, "every box counted in an input of less than a MiB");
  check(index.edited_samples >= index.samples, "the edited index holds every sample at least once");
  if (bytes.find("moov") == std::string_view::npos)
    check(index.samples == 0 && index.edited_samples == 0, "nothing declared without a movie box");
  return 0;
}
