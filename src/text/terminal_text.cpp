// Names made safe to show on a terminal: no byte of them can move the cursor, retitle the window or
// clear the screen.
#include "text/terminal_text.h"

#include "text/utf8.h"

namespace tavo {

namespace {

void append_byte_escape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.append("\\x").push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

// The short escape of a C0 control character, as C writes it; 0 where there is none.
char short_escape(char c) {
  switch (c) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\v':
      return 'v';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    case '\x1b':
      return 'e';
    default:
      return 0;
  }
}

}  // namespace

std::string terminal_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    size_t max_subpart = 0;
    const size_t length = utf8_sequence_length(text, max_subpart);
    if (length == 0) {
      // Ill-formed: a terminal could take such a byte for a C1 control.
      append_byte_escape(out, static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = text.substr(0, length);
    text.remove_prefix(length);
    const char32_t code_point = decode_utf8(sequence);
    if (code_point == U'\\') {
      out.append("\\\\");
    } else if (code_point < 0x20 || code_point == 0x7F) {
      if (const char escape = short_escape(sequence.front())) {
        out.push_back('\\');
        out.push_back(escape);
      } else {
        append_byte_escape(out, static_cast<unsigned char>(sequence.front()));
      }
    } else if (code_point >= 0x80 && code_point <= 0x9F) {
      for (const char byte : sequence) append_byte_escape(out, static_cast<unsigned char>(byte));
    } else {
      out.append(sequence);
    }
  }
  return out;
}

}  // namespace tavo
