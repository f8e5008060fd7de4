// Names shown on a terminal: control characters and broken UTF-8 escaped, all else kept.
#include "text/terminal_text.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(TerminalText, EscapesWhatCouldActOnTheTerminal) {
  struct Case {
    std::string_view name, shown;
  };
  const Case cases[] = {
      {"plain name.jpg", "plain name.jpg"},
      {"caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80.jpg",
       "caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80.jpg"},
      {"\x1b]0;owned\a.jpg", "\\e]0;owned\\a.jpg"},          // would retitle the window
      {"\x1b[2J\x1b[H.jpg", "\\e[2J\\e[H.jpg"},              // would clear the screen
      {"a\rb\nc\td\be\vf\fg", "a\\rb\\nc\\td\\be\\vf\\fg"},  // each C0 control with a short escape
      {std::string_view("\x01\x1f\x7f\0", 4), "\\x01\\x1F\\x7F\\x00"},
      {"x\xC2\x9B"
       "31m.jpg",
       "x\\xC2\\x9B31m.jpg"},  // C1 CSI, written in UTF-8
      {"\x9B"
       "31m \xE4.jpg",
       "\\x9B31m \\xE4.jpg"},                    // bytes that are not UTF-8
      {"\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},  // U+00A0 and U+00A9 are no controls
      {"back\\slash", "back\\\\slash"},          // so that "\e" in a name is not an escape
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(terminal_text(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace tavo
