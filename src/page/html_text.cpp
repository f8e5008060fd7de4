// Text written into the page's markup so that a browser shows it exactly as it is.
#include "page/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "discovery/name_encoding.h"

namespace tavo {

namespace {

// The bytes that append_html_text may have to replace, as a table: this runs for every name.
constexpr std::array<bool, 256> kIsMarkupByte = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : std::string_view("<\"\r&")) table[c] = true;
  return table;
}();

size_t plain_run(std::string_view text) {
  size_t run = 0;
  while (run < text.size() && !kIsMarkupByte[static_cast<unsigned char>(text[run])]) ++run;
  return run;
}

bool is_ascii_alphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether a browser reads the ampersand at the start of text as the start of a character reference.
bool starts_reference(std::string_view text) {
  const std::string_view rest = text.substr(1);
  // A numeric reference needs a digit: "&#1", "&#x4"; "&#b" and "&#xyz" show as they are.
  if (rest.starts_with('#')) {
    const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
    const size_t digit_at = hex ? 2 : 1;
    return digit_at < rest.size() && (hex ? std::isxdigit(static_cast<unsigned char>(rest[digit_at]))
                                          : std::isdigit(static_cast<unsigned char>(rest[digit_at])));
  }
  const size_t run = std::find_if_not(rest.begin(), rest.end(), is_ascii_alphanumeric) - rest.begin();
  if (run == 0) return false;
  // With a semicolon only known names count; treating every name as known costs an escape of
  // something like "&foo;" that would have shown as it is, and spares the table of 2,000 names.
  if (run < rest.size() && rest[run] == ';') return true;
  return std::any_of(kNamesWithoutSemicolon.begin(), kNamesWithoutSemicolon.end(),
                     [&](std::string_view name) { return rest.substr(0, run).starts_with(name); });
}

}  // namespace

void append_html_text(std::string& out, std::string_view text) {
  while (!text.empty()) {
    // Runs of bytes that need no escape, nearly every name whole, are copied at once.
    const size_t plain = plain_run(text);
    out.append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (text.empty()) break;
    switch (text[0]) {
      case '<':
        out.append("&lt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      // A browser turns a CR into a line feed before it parses anything.
      case '\r':
        out.append("&#13;");
        break;
      default:  // '&'
        out.append(starts_reference(text) ? "&amp;" : "&");
    }
    text.remove_prefix(1);
  }
}

bool needs_html_escape(std::string_view text) { return plain_run(text) < text.size(); }

void append_shown_name(std::string& out, std::string_view name) {
  const size_t display_at = out.size();
  append_display_name(out, name);
  if (needs_html_escape(std::string_view(out).substr(display_at))) {
    const std::string display = out.substr(display_at);
    out.resize(display_at);
    append_html_text(out, display);
  }
}

}  // namespace tavo
