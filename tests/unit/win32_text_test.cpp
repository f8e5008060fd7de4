// The text rules of the Windows platform: UTF-8 against UTF-16 without loss, box texts, long paths.
#include "platform/win32/win32_text.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(Win32Text, PathsSurviveTheTripThroughTheCore) {
  const std::wstring cases[] = {
      L"C:\\Users\\J\u00F6rg\\Bilder", L"Z:\\tmp\\\u6771\u4EAC \u03A9", L"D:\\\U0001F600.png",
      // Windows names may hold unpaired surrogates; they must come back, or the path names nothing.
      std::wstring(L"C:\\a") + wchar_t(0xD800) + L"b", std::wstring(L"C:\\c") + wchar_t(0xDFFF),
      std::wstring(L"C:\\") + wchar_t(0xDC00) + wchar_t(0xD800),  // a low one before a high one is no pair
  };
  for (const auto& path : cases) EXPECT_EQ(to_wide(to_utf8(path)), path) << to_utf8(path);
  EXPECT_EQ(to_utf8(L"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(to_utf8(std::wstring(1, wchar_t(0xD800))), "\xED\xA0\x80");
}

// A listing's names lose their unpaired surrogates, as the page shows names; it is told so, since the
// name that is left may be another entry's.
TEST(Win32Text, AnEntryNameThatLosesASurrogateSaysSo) {
  struct Case {
    std::u16string name;
    std::string utf8;
    bool whole;
  };
  const Case cases[] = {
      {u"Urlaub 2024", "Urlaub 2024", true},
      {u"J\u00F6rg \U0001F600", "J\xC3\xB6rg \xF0\x9F\x98\x80", true},  // a pair is one character
      {std::u16string(u"Trip") + char16_t(0xD800), "Trip", false},
      {std::u16string(u"a") + char16_t(0xDC00) + u"b", "ab", false},
      {std::u16string(1, char16_t(0xDBFF)), "", false},
      {std::u16string(u"x") + char16_t(0xDC00) + char16_t(0xD800), "x", false},  // a low one before a high one
  };
  std::string buffer = "left from an earlier name";
  for (const Case& c : cases) {
    EXPECT_EQ(entry_name_to_utf8(c.name, buffer), c.whole) << c.utf8;
    EXPECT_EQ(buffer, c.utf8);
  }
}

TEST(Win32Text, IllFormedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(to_wide("a\xFF"
                    "b"),
            L"a\uFFFDb");
  EXPECT_EQ(to_wide("\xE2\x82"), L"\uFFFD");
  EXPECT_EQ(to_wide("\xC0\xAF"), L"\uFFFD\uFFFD");
  EXPECT_EQ(to_wide("\xED\xA0"), L"\uFFFD\uFFFD");  // a cut surrogate
}

TEST(Win32Text, BoxTextsBreakLinesWithCarriageReturns) {
  EXPECT_EQ(box_text("\xE2\x80\x93= Tavo =\xE2\x80\x93\nausw\xC3\xA4hlen\n\nschlie\xC3\x9F"
                     "t \xC2\xAB!\xC2\xBB"),
            L"\u2013= Tavo =\u2013\rausw\u00E4hlen\r\rschlie\u00DFt \u00AB!\u00BB");
}

TEST(Win32Text, ExtendedLengthForm) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"C:\\Pics\\!pictures.html", L"\\\\?\\C:\\Pics\\!pictures.html"},
      {L"z:\\", L"\\\\?\\z:\\"},
      {L"\\\\server\\share\\Pics\\", L"\\\\?\\UNC\\server\\share\\Pics\\"},
      {L"\\\\?\\C:\\Pics\\", L"\\\\?\\C:\\Pics\\"},
      {L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share\\"},
      {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
      {L"Pics\\a.jpg", L"Pics\\a.jpg"},
      {L"C:Pics", L"C:Pics"},  // relative to the drive's current folder: left to the system
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(extended_length_path(path), expected);
}

}  // namespace
}  // namespace tavo
