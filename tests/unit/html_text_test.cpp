// Names in the page's markup: what a browser would read as markup is escaped, nothing else.
#include "page/html_text.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

std::string html(std::string_view text) {
  std::string out;
  append_html_text(out, text);
  return out;
}

TEST(HtmlText, EscapesOnlyWhatABrowserWouldReadAsMarkup) {
  struct Case {
    std::string_view name, written;
  };
  const Case cases[] = {
      // Ampersands that start no character reference stay bare.
      {"a&b.svg", "a&b.svg"},
      {"R&D.jpg", "R&D.jpg"},
      {"AT&T.jpg", "AT&T.jpg"},
      {"Tom & Jerry.jpg", "Tom & Jerry.jpg"},
      {"&.png", "&.png"},
      {"a&&b.jpg", "a&&b.jpg"},
      {"&Amp.jpg", "&Amp.jpg"},  // names are case-sensitive: only amp and AMP exist
      {"x&foo bar.jpg", "x&foo bar.jpg"},
      // References with a semicolon, numeric ones, and the old names that need none.
      {"x&amp;y.png", "x&amp;amp;y.png"},
      {"x&foo;y.png", "x&amp;foo;y.png"},
      {"q&#65;.jpg", "q&amp;#65;.jpg"},
      {"q&#x41.jpg", "q&amp;#x41.jpg"},
      {"a&#b.jpg", "a&#b.jpg"},  // no digit, no reference
      {"a&#xyz.jpg", "a&#xyz.jpg"},
      {"a&#X7f.jpg", "a&amp;#X7f.jpg"},
      {"a&not.jpg", "a&amp;not.jpg"},
      {"&copy 2024.jpg", "&amp;copy 2024.jpg"},
      {"&COPY.jpg", "&amp;COPY.jpg"},
      {"&ampersand.jpg", "&amp;ampersand.jpg"},  // the longest old name that fits is taken
      {"&frac12.png", "&amp;frac12.png"},
      {"1&lt2.jpg", "1&amp;lt2.jpg"},
      {"end&", "end&"},
      // Markup characters and the CR that a browser would turn into a line feed.
      {"x<span>y.jpg", "x&lt;span>y.jpg"},
      {"a>b.jpg", "a>b.jpg"},
      {"say \"hi\".jpg", "say &quot;hi&quot;.jpg"},
      {"it's.jpg", "it's.jpg"},
      {"a\rb.jpg", "a&#13;b.jpg"},
      {"\xC3\xA4&\xC3\xB6.jpg", "\xC3\xA4&\xC3\xB6.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(html(c.name), c.written) << c.name;
}

}  // namespace
}  // namespace tavo
