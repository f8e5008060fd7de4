// A ByteRange that reads ahead in blocks, so that the many small header reads of one region of a
// file cost one read of the file.
#include "imaging/read_ahead_range.h"

#include <algorithm>
#include <cstring>

namespace tavo {

std::optional<size_t> ReadAheadRange::read_at(uint64_t offset, std::span<std::byte> into) {
  if (offset >= file_.size()) return 0;
  const auto held = [&] {
    if (offset < block_offset_ || offset > block_offset_ + block_.size()) return false;
    // A block that ends before the request does holds it all only where the file ends too.
    return block_reaches_end_ || offset + into.size() <= block_offset_ + block_.size();
  };
  if (!held()) {
    const uint64_t file_size = file_.size();
    const uint64_t remaining = offset < file_size ? file_size - offset : 0;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(std::max(into.size(), block_size_), remaining));
    block_.resize(wanted);
    const auto got = file_.read_at(offset, std::as_writable_bytes(std::span(block_.data(), block_.size())));
    if (!got) {
      block_.clear();
      block_reaches_end_ = false;
      return std::nullopt;
    }
    block_.resize(*got);
    block_offset_ = offset;
    block_reaches_end_ = *got < wanted || *got == remaining;
  }
  const size_t start = static_cast<size_t>(offset - block_offset_);
  const size_t count = std::min(into.size(), block_.size() - start);
  std::memcpy(into.data(), block_.data() + start, count);
  return count;
}

}  // namespace tavo
