// Which program shows the thumbnail run's progress on the POSIX desktop, from the session's facts.
#include "thumbs/progress_program.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(ProgressProgram, TheSessionsDialogProgramAwayFromATerminal) {
  struct Case {
    const char* why;
    DesktopSession session;
    ProgressProgram program;
  };
  constexpr bool no = false, yes = true;
  const Case cases[] = {
      // terminal, graphical, KDE, zenity, kdialog, qdbus
      {"desktop with zenity", {no, yes, no, yes, yes, yes}, ProgressProgram::zenity},
      {"KDE prefers its own", {no, yes, yes, yes, yes, yes}, ProgressProgram::kdialog},
      {"only kdialog", {no, yes, no, no, yes, yes}, ProgressProgram::kdialog},
      {"KDE without qdbus: no bar from kdialog", {no, yes, yes, yes, yes, no}, ProgressProgram::zenity},
      {"kdialog without qdbus and no zenity", {no, yes, yes, no, yes, no}, ProgressProgram::none},
      {"KDE with only zenity", {no, yes, yes, yes, no, no}, ProgressProgram::zenity},
      {"started from a terminal", {yes, yes, no, yes, yes, yes}, ProgressProgram::none},
      {"no display", {no, no, no, yes, yes, yes}, ProgressProgram::none},
      {"no dialog program", {no, yes, no, no, no, yes}, ProgressProgram::none},
  };
  for (const Case& c : cases) EXPECT_EQ(progress_program(c.session), c.program) << c.why;
}

}  // namespace
}  // namespace tavo
