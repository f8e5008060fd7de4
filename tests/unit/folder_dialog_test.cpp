// Where the folder dialog starts, and which target folder its answer gives.
#include "folders/folder_dialog.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(FolderDialog, StartsAtThePictureFolderOrTheDriveRoot) {
  EXPECT_EQ(dialog_start_selection("C:\\Users\\Jörg\\Pictures"), "C:\\Users\\Jörg\\Pictures");
  EXPECT_EQ(dialog_start_selection("D:\\"), "D:\\");
  EXPECT_EQ(dialog_start_selection(""), "\\");
}

TEST(FolderDialog, TheChosenPathBecomesAFolderWithOneTrailingBackslash) {
  EXPECT_EQ(dialog_choice("C:\\Pics"), "C:\\Pics\\");
  EXPECT_EQ(dialog_choice("\\\\server\\share\\Bilder"), "\\\\server\\share\\Bilder\\");
  // A drive root already ends with its backslash; a second one would not survive the \\?\ form.
  EXPECT_EQ(dialog_choice("D:\\"), "D:\\");
  EXPECT_EQ(dialog_choice(""), std::nullopt);
}

}  // namespace
}  // namespace tavo
