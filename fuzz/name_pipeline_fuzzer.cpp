// Fuzz target: one raw file name through its two encodings and into its picture entry. For every name
// the address holds only unreserved bytes and upper-case escapes and decodes to the name's bytes, the
// caption is valid UTF-8 that a browser shows as the display name, and the entry is the four lines
// around them.
#include <cstdint>
#include <string>
#include <vector>

#include "discovery/name_encoding.h"
#include "oracles.h"
#include "page/html_text.h"
#include "page/picture_entry.h"
#include "text/line_writer.h"

namespace {

using tavo::fuzz::check;

struct StringSink : tavo::ByteSink {
  std::string bytes;
  tavo::Status write(std::string_view more) override {
    bytes.append(more);
    return {};
  }
};

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void check_address(std::string_view address, std::string_view name) {
  for (size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c == '%') {
      check(i + 2 < address.size(), "an escape in the address is cut short");
      for (const char digit : address.substr(i + 1, 2))
        check((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'), "an escape is not upper-case hex");
      i += 2;
    } else {
      // Unreserved bytes stand for themselves; so may the path separators / and :, which a relative
      // address of a file name does not need escaped.
      check(is_unreserved(c) || c == '/' || c == ':', "the address holds a byte that needs an escape");
    }
  }
  const auto decoded = tavo::fuzz::percent_decode(address);
  check(decoded && *decoded == name, "the address does not decode to the name's bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  // No system lets a file name hold a NUL or a slash.
  if (name.empty() || name.find('\0') != std::string_view::npos || name.find('/') != std::string_view::npos) return 0;

  std::string address;
  tavo::append_source_address(address, name);
  check_address(address, name);

  std::string shown;
  tavo::append_display_name(shown, name);
  check(tavo::fuzz::decode_strict_utf8(shown).has_value(), "the display name is not valid UTF-8");
  if (tavo::fuzz::decode_strict_utf8(name)) check(shown == name, "a valid UTF-8 name is not shown as it is");

  std::string caption;
  tavo::append_html_text(caption, shown);
  check(tavo::fuzz::decode_strict_utf8(caption).has_value(), "the caption is not valid UTF-8");
  static const std::vector<std::string_view> legacy(tavo::kNamesWithoutSemicolon.begin(),
                                                    tavo::kNamesWithoutSemicolon.end());
  const auto read_back = tavo::fuzz::decode_html_text(caption, legacy);
  check(read_back.has_value(), "the caption holds markup: a raw < \" or CR, or an ampersand a browser decodes");
  check(*read_back == shown, "the caption does not show the display name");

  // One writer for every input: its buffer is large, and a fresh one each time would slow the fuzzer.
  static StringSink sink;
  static tavo::LineWriter out(sink);
  sink.bytes.clear();
  tavo::write_picture_entry(out, name);
  check(out.finish().ok(), "the entry was not written");
  const std::string expected = "<figure>\r\n  <img class=\"bild zoom\" loading=\"lazy\" src=\"" + address +
                               "\" alt=\"" + caption + "\">\r\n  <figcaption>" + caption +
                               "</figcaption>\r\n</figure>\r\n\r\n";
  check(sink.bytes == expected, "the picture entry is not the four lines around the address and the caption");
  return 0;
}
