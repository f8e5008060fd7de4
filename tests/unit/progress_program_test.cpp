// Which program shows the thumbnail run's progress on the POSIX desktop, and the text it is given.
#include <gtest/gtest.h>

#include "session/progress_window.h"

namespace tavo {
namespace {

TEST(ProgressProgram, TheFirstDialogProgramThatCanShowABarWhereANoticeWouldGetABox) {
  constexpr DialogProgram kZenityFirst[] = {DialogProgram::zenity, DialogProgram::kdialog};
  constexpr DialogProgram kKdialogFirst[] = {DialogProgram::kdialog, DialogProgram::zenity};
  struct Case {
    const char* why;
    bool needs_window;
    std::span<const DialogProgram> order;
    bool zenity, kdialog, qdbus;
    ProgressProgram program;
  };
  const Case cases[] = {
      {"a desktop with both", true, kZenityFirst, true, true, true, ProgressProgram::zenity},
      {"KDE", true, kKdialogFirst, true, true, true, ProgressProgram::kdialog},
      {"only kdialog", true, kZenityFirst, false, true, true, ProgressProgram::kdialog},
      {"kdialog without qdbus shows no bar", true, kKdialogFirst, true, true, false, ProgressProgram::zenity},
      {"and without zenity nothing", true, kKdialogFirst, false, true, false, ProgressProgram::none},
      {"no dialog program", true, kZenityFirst, false, false, true, ProgressProgram::none},
      {"no graphical session", true, {}, true, true, true, ProgressProgram::none},
      {"at a terminal", false, kZenityFirst, true, true, true, ProgressProgram::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(progress_program(c.needs_window, c.order, c.zenity, c.kdialog, c.qdbus), c.program) << c.why;
}

// The window's line names a folder, whose name may hold anything a file system allows.
TEST(ProgressWindowText, EachProgramShowsTheLineAsItIsAndOnOneLine) {
  using enum WindowTextForm;
  struct Case {
    const char* why;
    std::string line;
    std::string zenity_text, zenity_line, kdialog;
  };
  const Case cases[] = {
      {"a plain line", "3 of 7 pictures \u2013 2024/Day 2", "3 of 7 pictures \u2013 2024/Day 2",
       "3 of 7 pictures \u2013 2024/Day 2", "3 of 7 pictures \u2013 2024/Day 2"},
      // The line end would end a "#" line, and "100" would then close the window.
      {"a line end", "1 of 9 pictures \u2013 x\n100", "1 of 9 pictures \u2013 x 100", "1 of 9 pictures \u2013 x 100",
       "1 of 9 pictures \u2013 x 100"},
      {"other controls, C1 and Unicode line breaks",
       "a\rb\tc\x1b[2Jd\x7f"
       "e\u0085f\u009bg\u2028h\u2029i",
       "a b c [2Jd e f g h i", "a b c [2Jd e f g h i", "a b c [2Jd e f g h i"},
      {"markup", "x <b>&amp;</b> > y", "x &lt;b&gt;&amp;amp;&lt;/b&gt; &gt; y", "x <b>&amp;</b> > y",
       "<qt>x &lt;b&gt;&amp;amp;&lt;/b&gt; &gt; y</qt>"},
      // Qt takes "&lt;" alone for a sign of rich text; without < or & nothing can look like it.
      {"an entity without a tag", "a&lt;b", "a&amp;lt;b", "a&lt;b", "<qt>a&amp;lt;b</qt>"},
      {"an ampersand", "Tom & Jerry", "Tom &amp; Jerry", "Tom & Jerry", "<qt>Tom &amp; Jerry</qt>"},
      // zenity undoes backslash escapes (g_strcompress) in both; Qt does not.
      {"backslashes", "C:\\new\\100", "C:\\\\new\\\\100", "C:\\\\new\\\\100", "C:\\new\\100"},
      {"bytes that are not UTF-8",
       "a\xff"
       "b\xed\xa0\x80"
       "c",
       "a\uFFFDb\uFFFD\uFFFD\uFFFDc", "a\uFFFDb\uFFFD\uFFFD\uFFFDc", "a\uFFFDb\uFFFD\uFFFD\uFFFDc"},
      {"a name ending in a C2 byte", "x\xc2", "x\uFFFD", "x\uFFFD", "x\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progress_window_text(c.line, zenity_markup), c.zenity_text) << c.why;
    EXPECT_EQ(progress_window_text(c.line, zenity_line), c.zenity_line) << c.why;
    EXPECT_EQ(progress_window_text(c.line, qt_label), c.kdialog) << c.why;
  }
}

}  // namespace
}  // namespace tavo
