// The forms of a file name on the page: its source address and its display name.
#include "discovery/name_encoding.h"

#include <array>

#include "text/utf8.h"

namespace tavo {

namespace {

constexpr std::array<bool, 256> make_unescaped_table() {
  std::array<bool, 256> table{};
  // The colon is escaped: a name such as "http:x.jpg" would otherwise be an absolute address with
  // a scheme. Windows names cannot hold a colon, so Windows pages never meet the difference.
  for (int b = 0x2D; b <= 0x39; ++b) table[b] = true;  // - . / 0-9
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = true;
  for (int b = 'a'; b <= 'z'; ++b) table[b] = true;
  table['_'] = true;
  table['~'] = true;
  return table;
}
constexpr std::array<bool, 256> kUnescaped = make_unescaped_table();

}  // namespace

void append_source_address(std::string& out, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Room for the longest form first, so the loop writes bytes without a check of its own; this runs
  // for every picture of folders that may hold a million.
  const size_t start = out.size();
  out.resize(start + 3 * name.size());
  char* next = out.data() + start;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (kUnescaped[byte]) {
      *next++ = c;
    } else {
      next[0] = '%';
      next[1] = kHex[byte >> 4];
      next[2] = kHex[byte & 0xF];
      next += 3;
    }
  }
  out.resize(static_cast<size_t>(next - out.data()));
}

void append_display_name(std::string& out, std::string_view name) { append_valid_utf8(out, name); }

}  // namespace tavo
