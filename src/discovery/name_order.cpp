// The order of names within one picture pattern: that of an NTFS directory, on every system.
#include "discovery/name_order.h"

#include <algorithm>
#include <iterator>

#include "text/utf8.h"

namespace tavo {

namespace {

struct UpcasePair {
  char16_t unit, upper;
};
constexpr UpcasePair kUpcase[] = {
#include "discovery/upcase_table.inc"
};

}  // namespace

char16_t upcase_unit(char16_t unit) {
  if (unit < 0x80) return (unit >= 'a' && unit <= 'z') ? static_cast<char16_t>(unit - 0x20) : unit;
  const auto found = std::lower_bound(std::begin(kUpcase), std::end(kUpcase), unit,
                                      [](const UpcasePair& pair, char16_t u) { return pair.unit < u; });
  return (found != std::end(kUpcase) && found->unit == unit) ? found->upper : unit;
}

void append_order_key(std::string& out, std::string_view name) {
  // Each unit is written in the UTF-8 form of its value: that form keeps the order of the values,
  // and ASCII, most of every name, takes one byte, so most comparisons end in the first few bytes.
  while (!name.empty()) {
    const char first = name[0];
    if (static_cast<unsigned char>(first) < 0x80) {
      out.push_back(first >= 'a' && first <= 'z' ? static_cast<char>(first - 0x20) : first);
      name.remove_prefix(1);
      continue;
    }
    size_t max_subpart;
    const size_t length = utf8_sequence_length(name, max_subpart);
    if (length == 0) {
      append_utf8(out, 0xDC00 | static_cast<unsigned char>(name[0]));
      name.remove_prefix(1);
      continue;
    }
    const char32_t c = decode_utf8(name.substr(0, length));
    name.remove_prefix(length);
    if (c >= 0x10000) {
      // Surrogate units are never upper-cased.
      append_utf8(out, 0xD800 + ((c - 0x10000) >> 10));
      append_utf8(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      append_utf8(out, upcase_unit(static_cast<char16_t>(c)));
    }
  }
}

}  // namespace tavo
