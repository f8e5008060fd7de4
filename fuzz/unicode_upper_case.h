// The upper case of UTF-16 units read from the Unicode Character Database, for the listing-order
// fuzzer to check the code's own table against.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "oracles.h"

namespace tavo::fuzz {

// The upper case of a UTF-16 unit as a file system folds it: Unicode's simple upper-case mapping, read
// from the Unicode Character Database's UnicodeData.txt (TAVO_UNICODE_DATA, named by the build), where
// it maps to one unit of the Basic Multilingual Plane. The letters with ypogegrammeni stay as they are:
// their simple mapping is a title-case letter, and the folding table leaves them unchanged.
inline char16_t unicode_upcase_unit(char16_t unit) {
  static const std::map<char16_t, char16_t> mappings = [] {
    std::map<char16_t, char16_t> read;
    std::ifstream data(TAVO_UNICODE_DATA);
    check(data.good(), "cannot read " TAVO_UNICODE_DATA);
    for (std::string line; std::getline(data, line);) {
      std::vector<std::string> fields(1);
      for (const char c : line) {
        if (c == ';')
          fields.emplace_back();
        else
          fields.back().push_back(c);
      }
      check(fields.size() == 15, "UnicodeData.txt: a line without 15 fields");
      if (fields[12].empty()) continue;
      const unsigned long code = std::stoul(fields[0], nullptr, 16), upper = std::stoul(fields[12], nullptr, 16);
      if (code < 0x10000 && upper < 0x10000) read[static_cast<char16_t>(code)] = static_cast<char16_t>(upper);
    }
    check(read.size() > 1000, "UnicodeData.txt holds too few upper-case mappings");
    return read;
  }();
  const bool ypogegrammeni =
      (unit >= 0x1F80 && unit <= 0x1FAF && (unit & 0xF) < 8) || unit == 0x1FB3 || unit == 0x1FC3 || unit == 0x1FF3;
  const auto found = mappings.find(unit);
  return found == mappings.end() || ypogegrammeni ? unit : found->second;
}

}  // namespace tavo::fuzz
