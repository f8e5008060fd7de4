// A ByteRange that reads ahead in blocks, so that the many small header reads of one region of a
// file cost one read of the file.
#pragma once

#include <string>

#include "imaging/capture_time_reader.h"

namespace tavo {

class ReadAheadRange : public ByteRange {
 public:
  // Reads from file at least block_size bytes at a time; file must outlive this range.
  explicit ReadAheadRange(ByteRange& file, size_t block_size = 16 * 1024) : file_(file), block_size_(block_size) {}

  uint64_t size() const override { return file_.size(); }
  // Serves the bytes from the block last read when it holds them all; else reads a new block from
  // offset on, as large as asked and at least block_size.
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override;

 private:
  ByteRange& file_;
  size_t block_size_;
  uint64_t block_offset_ = 0;
  std::string block_;  // the bytes from block_offset_ on; shorter than read only at the file's end
  bool block_reaches_end_ = false;
};

}  // namespace tavo
