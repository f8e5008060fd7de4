// The console's stop requests on Windows: the first asks the run to stop, a second ends the program.
#include <gtest/gtest.h>

#include "platform/win32/win32_support.h"

namespace tavo {
namespace {

// The handler's state lives as long as the process, so this is its only test.
TEST(Win32StopRequest, TheFirstAsksTheRunToStopASecondEndsTheProgram) {
  EXPECT_FALSE(stop_was_requested());
  // Handled: the process goes on, and the run stops before its next folder.
  EXPECT_EQ(note_stop_request(CTRL_C_EVENT), TRUE);
  EXPECT_TRUE(stop_was_requested());
  // Left to the system's own handler, which ends the process at once; so is every later one.
  EXPECT_EQ(note_stop_request(CTRL_C_EVENT), FALSE);
  EXPECT_EQ(note_stop_request(CTRL_BREAK_EVENT), FALSE);
  EXPECT_EQ(note_stop_request(CTRL_CLOSE_EVENT), FALSE);
  EXPECT_TRUE(stop_was_requested());
}

}  // namespace
}  // namespace tavo
