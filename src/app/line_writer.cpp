// Buffered writing of text lines into one output file.
#include "app/line_writer.h"

namespace tavo {

void LineWriter::flush() {
  if (status_.ok() && !buffer_.empty()) status_ = file_.write(buffer_);
  buffer_.clear();
}

Status LineWriter::finish() {
  flush();
  if (!status_.ok()) return status_;
  return file_.commit();
}

}  // namespace tavo
