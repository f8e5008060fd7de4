// The one UTF-8 codec: code points to UTF-8 and back, and UTF-16 units to UTF-8.
#include "text/utf8.h"

namespace tavo {

namespace {

// UTF-16 high surrogates are D800 to DBFF and low ones are DC00 to DFFF; a pair is a high unit
// directly followed by a low one.
bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// The branch is chosen by how many bits the value needs. For example, U+00E9 gives 0xC0 | (0xE9 >>
// 6) = C3 and then 0x80 | 0x29 = A9. A surrogate value takes the three-byte branch unchanged.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool utf16_to_utf8(std::u16string_view units, std::string& out, LoneSurrogate lone) {
  // The string is cleared rather than replaced, so its capacity carries over from one name to the
  // next.
  out.clear();
  bool whole = true;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (lone == LoneSurrogate::keep || !(is_high_surrogate(u) || is_low_surrogate(u))) {
      append_utf8(out, u);
    } else {
      // A dropped unit writes nothing; the loop goes on, so later units still appear.
      whole = false;
    }
  }
  return whole;
}

// text must not be empty, since the lead byte is read unchecked. For example, E2 82 at the end of
// the text gives 0 with max_subpart 2, so both bytes become one U+FFFD.
size_t utf8_sequence_length(std::string_view text, size_t& max_subpart) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  max_subpart = 1;
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // Leads C0 and C1 would only form overlong encodings, F5 and above would lie beyond U+10FFFF,
  // and 80 to BF are stray continuation bytes, so all of these fall to the final else and return
  // 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    // Only the second byte has the narrowed range; later bytes need only be continuation bytes, 80
    // to BF.
    const bool fits = i < text.size() && at(i) >= (i == 1 ? low : 0x80) && at(i) <= (i == 1 ? high : 0xBF);
    if (!fits) return 0;
    // max_subpart grows with each byte that fits, so it stops at the first byte that breaks the
    // sequence.
    max_subpart = i + 1;
  }
  return length;
}

// No byte is checked here, so an ill-formed sequence gives a wrong code point rather than an
// error.
char32_t decode_utf8(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

void append_valid_utf8(std::string& out, std::string_view text) {
  while (!text.empty()) {
    // Runs of ASCII, the common case, are copied whole.
    size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    out.append(text.substr(0, ascii));
    text.remove_prefix(ascii);
    if (text.empty()) break;
    size_t max_subpart;
    const size_t length = utf8_sequence_length(text, max_subpart);
    if (length > 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      out.append("\xEF\xBF\xBD");
      // max_subpart is at least 1, so each pass consumes input and the loop ends.
      text.remove_prefix(max_subpart);
    }
  }
}

}  // namespace tavo
