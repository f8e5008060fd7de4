// The two forms of a name on the page, and the UTF-16 conversion that feeds them on Windows.
#include "discovery/name_encoding.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace tavo {
namespace {

std::string address(std::string_view name) {
  std::string out;
  append_source_address(out, name);
  return out;
}
std::string display(std::string_view name) {
  std::string out;
  append_display_name(out, name);
  return out;
}

TEST(NameEncoding, AddressAndDisplayNameOfUtf16Names) {
  struct Case {
    std::u16string name;
    std::string address, display;
  };
  const Case cases[] = {
      {u"Urlaub (1).jpg", "Urlaub%20%281%29.jpg", "Urlaub (1).jpg"},
      {u"Caf\u00E9.png", "Caf%C3%A9.png", "Caf\xC3\xA9.png"},
      {u"100%.jpg", "100%25.jpg", "100%.jpg"},
      {u"a&b.svg", "a%26b.svg", "a&b.svg"},
      {u"a+b#c.gif", "a%2Bb%23c.gif", "a+b#c.gif"},
      {u"it's.jpg", "it%27s.jpg", "it's.jpg"},
      {u"x~y_z-1.2.webp", "x~y_z-1.2.webp", "x~y_z-1.2.webp"},
      // A colon would make the address one with a scheme; only names outside Windows hold one.
      {u"http:example.com.jpg", "http%3Aexample.com.jpg", "http:example.com.jpg"},
      {u"C:drive.jpg", "C%3Adrive.jpg", "C:drive.jpg"},
      {u"\u20AC.ico", "%E2%82%AC.ico", "\xE2\x82\xAC.ico"},
      {u"\U0001F600.png", "%F0%9F%98%80.png", "\xF0\x9F\x98\x80.png"},
      {u"\u07FF\u0800\uFFFF.jpg", "%DF%BF%E0%A0%80%EF%BF%BF.jpg", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF.jpg"},
      // Unpaired surrogates vanish: a lone high one, a high one at the end, a lone low one.
      {std::u16string(u"a") + char16_t(0xD800) + u"b.jpg", "ab.jpg", "ab.jpg"},
      {std::u16string(u"c.jpg") + char16_t(0xDBFF), "c.jpg", "c.jpg"},
      {std::u16string(u"d") + char16_t(0xDC00) + u".jpg", "d.jpg", "d.jpg"},
  };
  std::string utf8 = "left from an earlier name";
  for (const auto& c : cases) {
    // Only the names whose surrogates vanished, the last three, say they lost something.
    const bool whole = &c < std::end(cases) - 3;
    EXPECT_EQ(utf16_to_utf8(c.name, utf8, LoneSurrogate::drop), whole) << c.address;
    EXPECT_EQ(address(utf8), c.address) << c.address;
    EXPECT_EQ(display(utf8), c.display) << c.address;
  }
}

TEST(NameEncoding, OnlyTheUnreservedBytesStandForThemselves) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool unescaped = (byte >= 0x2D && byte <= 0x39) || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') || byte == '_' || byte == '~';
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    EXPECT_EQ(address(std::string(1, char(byte))), unescaped ? std::string(1, char(byte)) : std::string(hex)) << byte;
  }
}

TEST(NameEncoding, BytesThatAreNotUtf8KeepTheirAddressAndShowAsReplacementCharacters) {
  struct Case {
    std::string name, display;
  };
  const Case cases[] = {
      {"bad\xFF.jpg", "bad\xEF\xBF\xBD.jpg"},
      {"\xC3(.png", "\xEF\xBF\xBD(.png"},                                // a lead byte without its continuation
      {"\xE2\x82.png", "\xEF\xBF\xBD.png"},                              // a cut sequence is one replacement
      {"\xC0\xAF.png", "\xEF\xBF\xBD\xEF\xBF\xBD.png"},                  // overlong forms are two
      {"\xED\xA0\x80.png", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.png"},  // an encoded surrogate
      {"\xF4\x90\x80\x80.png", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.png"},  // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(display(c.name), c.display) << address(c.name);
  EXPECT_EQ(address("bad\xFF.jpg"), "bad%FF.jpg");
}

}  // namespace
}  // namespace tavo
