// Independent readings of what the encoders write, for the fuzz targets to check them against: a strict
// UTF-8 decoder, a percent-decoder and an HTML text decoder, each written from the standard rather
// than from the code under test, and a check that stops the fuzzer with a message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::fuzz {

inline void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The code points of well-formed UTF-8 (Unicode 15, table 3-7), or nullopt at the first ill-formed byte.
inline std::optional<std::u32string> decode_strict_utf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    const unsigned lead = byte(i);
    size_t length;
    char32_t c;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07;
    } else {
      return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += length;
  }
  return out;
}

// The bytes a relative URL stands for: every %XX replaced by its byte; nullopt for a malformed escape.
inline std::optional<std::string> percent_decode(std::string_view url) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') {
      out.push_back(url[i]);
      continue;
    }
    if (i + 2 >= url.size() || hex(url[i + 1]) < 0 || hex(url[i + 2]) < 0) return std::nullopt;
    out.push_back(static_cast<char>(hex(url[i + 1]) * 16 + hex(url[i + 2])));
    i += 2;
  }
  return out;
}

// Whether a browser could read the ampersand at the start of text as a character reference, in a text
// node or an attribute value (HTML, "character reference state"). Names followed by a semicolon count
// whether or not they exist, which is the stricter reading; without one only the legacy names do.
inline bool could_start_reference(std::string_view text, const std::vector<std::string_view>& legacy_names) {
  const std::string_view rest = text.substr(1);
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_hex = [&](char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  const auto is_alnum = [&](char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (rest.starts_with('#')) {
    if (rest.size() > 2 && (rest[1] == 'x' || rest[1] == 'X')) return is_hex(rest[2]);
    return rest.size() > 1 && is_digit(rest[1]);
  }
  size_t run = 0;
  while (run < rest.size() && is_alnum(rest[run])) ++run;
  if (run == 0) return false;
  if (run < rest.size() && rest[run] == ';') return true;
  for (const auto name : legacy_names) {
    if (rest.starts_with(name)) return true;
  }
  return false;
}

// The text a browser shows for markup written by the encoder: its four references decoded. Any other
// ampersand that could start a reference, and any raw < " or CR, means the markup is not plain text.
inline std::optional<std::string> decode_html_text(std::string_view markup,
                                                   const std::vector<std::string_view>& legacy_names) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&lt;", '<'}, {"&quot;", '"'}, {"&#13;", '\r'}, {"&amp;", '&'}};
  std::string out;
  for (size_t i = 0; i < markup.size(); ++i) {
    const char c = markup[i];
    if (c == '<' || c == '"' || c == '\r') return std::nullopt;
    if (c != '&') {
      out.push_back(c);
      continue;
    }
    bool decoded = false;
    for (const auto& [reference, character] : kReferences) {
      if (markup.substr(i).starts_with(reference)) {
        out.push_back(character);
        i += reference.size() - 1;
        decoded = true;
        break;
      }
    }
    if (decoded) continue;
    if (could_start_reference(markup.substr(i), legacy_names)) return std::nullopt;
    out.push_back('&');
  }
  return out;
}

}  // namespace tavo::fuzz
