// The byte sink of the browser tests' page writers: the page goes into one file.
#pragma once

#include <fstream>
#include <string_view>

#include "text/byte_sink.h"

class FileSink : public tavo::ByteSink {
 public:
  explicit FileSink(const char* path) : file_(path, std::ios::binary) {}
  tavo::Status write(std::string_view text) override {
    file_.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file_ ? tavo::Status{} : tavo::Status{"cannot write the page"};
  }

 private:
  std::ofstream file_;
};
