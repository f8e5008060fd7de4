// Which program shows the thumbnail run's progress on the POSIX desktop.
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

}  // namespace
}  // namespace tavo
