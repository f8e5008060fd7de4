// The POSIX back end's decisions over the session's values: the language of the locale variables,
// the dialog programs and their order, and when a notice needs a box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/desktop_session.h"
#include "session/locale_language.h"

namespace tavo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SessionRules, TheFirstLocaleVariableSetDecidesTheLanguage) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    bool german;
  };
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", true},
      {"", "", "de", true},
      {"", "", "de_AT", true},
      {"", "", "de@euro", true},
      {"", "", "de.UTF-8", true},
      {"", "", "dea_XX", false},
      {"", "", "en_US.UTF-8", false},
      {"", "", "", false},
      {"", "", "C", false},
      {"C.UTF-8", "", "de_DE.UTF-8", false},  // LC_ALL overrides LANG
      {"", "de_CH.UTF-8", "en_GB.UTF-8", true},
      {"de_DE.UTF-8", "en_US.UTF-8", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(locale_is_german(c.lc_all, c.lc_messages, c.lang), c.german)
        << c.lc_all << " / " << c.lc_messages << " / " << c.lang;
}

TEST(SessionRules, DialogProgramsOnlyInAGraphicalSessionKdialogFirstOnKde) {
  EXPECT_THAT(dialog_programs("", "", "GNOME"), IsEmpty());
  EXPECT_THAT(dialog_programs(":0", "", ""), ElementsAre(DialogProgram::zenity, DialogProgram::kdialog));
  EXPECT_THAT(dialog_programs("", "wayland-0", "GNOME"), ElementsAre(DialogProgram::zenity, DialogProgram::kdialog));
  EXPECT_THAT(dialog_programs(":0", "", "KDE"), ElementsAre(DialogProgram::kdialog, DialogProgram::zenity));
  EXPECT_THAT(dialog_programs("", "wayland-0", "ubuntu:KDE"),
              ElementsAre(DialogProgram::kdialog, DialogProgram::zenity));
}

TEST(SessionRules, ABoxOnlyForAProgramNobodyRunsAtATerminal) {
  struct Case {
    bool output, error, controlling, box;
  };
  const Case cases[] = {
      {false, false, false, true},  // started by a file manager or the menu
      {true, true, true, false},    // typed at a terminal
      {false, false, true, false},  // a script at a terminal, its output redirected
      {false, true, false, false},  // only the errors reach a terminal
  };
  for (const auto& c : cases)
    EXPECT_EQ(notice_needs_box(c.output, c.error, c.controlling), c.box) << c.output << c.error << c.controlling;
}

}  // namespace
}  // namespace tavo
