// The forms of a file name on the page: its source address and its display name.
#include "discovery/name_encoding.h"

#include <array>

#include "text/utf8.h"

namespace tavo {

namespace {

constexpr std::array<bool, 256> make_unescaped_table() {
  std::array<bool, 256> table{};
  for (int b = 0x2D; b <= 0x3A; ++b) table[b] = true;  // - . / 0-9 :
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
  while (!name.empty()) {
    // Runs of bytes that stand for themselves are copied whole.
    size_t plain = 0;
    while (plain < name.size() && kUnescaped[static_cast<unsigned char>(name[plain])]) ++plain;
    out.append(name.substr(0, plain));
    name.remove_prefix(plain);
    if (name.empty()) break;
    const auto byte = static_cast<unsigned char>(name[0]);
    const char escape[3] = {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    out.append(escape, 3);
    name.remove_prefix(1);
  }
}

void append_display_name(std::string& out, std::string_view name) { append_valid_utf8(out, name); }

}  // namespace tavo
