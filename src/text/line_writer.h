// Buffered writing of text lines (each ended by CR LF) into a byte sink.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_sink.h"

namespace tavo {

class LineWriter {
 public:
  explicit LineWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(kFlushAt + 4096); }

  void bytes(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kFlushAt) flush();
  }
  void line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushAt) flush();
  }
  // Appends to the current line without ending it; the next line() finishes it.
  void part(std::string_view text) { buffer_.append(text); }
  // Lets build append whole lines, each ended by CR LF, straight to the unwritten text, for encoders
  // that read back what they appended. Nothing is written while build runs, so everything it
  // appended stays in the string it is given until it returns.
  template <typename Build>
  void lines_in_place(Build&& build) {
    build(buffer_);
    if (buffer_.size() >= kFlushAt) flush();
  }

  // Writes what is buffered; the first failure of any write wins.
  Status finish();

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  void flush();

  ByteSink& sink_;
  std::string buffer_;
  Status status_;
};

}  // namespace tavo
