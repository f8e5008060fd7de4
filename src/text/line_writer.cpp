// Buffered writing of text lines into a byte sink.
#include "text/line_writer.h"

namespace tavo {

void LineWriter::flush() {
  if (status_.ok() && !buffer_.empty()) status_ = sink_.write(buffer_);
  buffer_.clear();
}

Status LineWriter::finish() {
  flush();
  return status_;
}

}  // namespace tavo
