// Fuzz target: Windows names as UTF-16 units (the input read as little-endian pairs). A listed name
// becomes valid UTF-8 holding exactly the units' characters, lone surrogates dropped; a path survives
// the trip to UTF-8 and back unchanged, lone surrogates included.
#include <cstdint>
#include <string>

#include "oracles.h"
#include "platform/win32/win32_text.h"
#include "text/utf8.h"

namespace {

using tavo::fuzz::check;

bool is_high(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The characters of the units, each lone surrogate left out.
std::u32string characters_without_lone_surrogates(std::u16string_view units) {
  std::u32string out;
  for (size_t i = 0; i < units.size(); ++i) {
    if (is_high(units[i]) && i + 1 < units.size() && is_low(units[i + 1])) {
      out.push_back(0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (!is_high(units[i]) && !is_low(units[i])) {
      out.push_back(units[i]);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  std::string name;
  tavo::utf16_to_utf8(units, name, tavo::LoneSurrogate::drop);
  const auto decoded = tavo::fuzz::decode_strict_utf8(name);
  check(decoded.has_value(), "a listed name is not valid UTF-8");
  check(*decoded == characters_without_lone_surrogates(units), "a listed name lost or changed a character");

  const std::wstring wide(units.begin(), units.end());
  check(tavo::to_wide(tavo::to_utf8(wide)) == wide, "a path does not survive the trip through UTF-8");
  return 0;
}
