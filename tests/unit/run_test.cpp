// The whole run through the fake platform: which folder, which files, which notice, which exit code.
#include "app/run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "faulty_platform.h"
#include "golden.h"

namespace tavo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr char kOwn[] = "C:\\Tools\\";
constexpr char kChosen[] = "D:\\Fotos\\";
constexpr char kOwnPage[] = "C:\\Tools\\!pictures.html";
constexpr char kOwnScript[] = "C:\\Tools\\_create-Thumbnails.cmd";
constexpr char kChosenPage[] = "D:\\Fotos\\!pictures.html";

size_t entries_in(const std::string& page) {
  size_t count = 0;
  for (size_t at = page.find("<figure>"); at != std::string::npos; at = page.find("<figure>", at + 1)) ++count;
  return count;
}

TEST(Run, PicturesBesideTheProgramNeedNoDialogAndTheFolderIsReadOnce) {
  FakePlatform platform;
  platform.add_file(kOwn, "a.jpg");
  platform.add_file(kOwn, "notes.txt");

  EXPECT_EQ(run(platform), kDone);
  EXPECT_THAT(platform.dialog_titles, IsEmpty());
  EXPECT_THAT(platform.listed, ElementsAre(kOwn));
  EXPECT_EQ(entries_in(platform.files.at(kOwnPage)), 1u);
  EXPECT_EQ(platform.files.at(kOwnScript), read_golden("thumbnail_script.cmd"));
  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].kind, Notice::completion);
  EXPECT_THAT(platform.notices[0].text, HasSubstr("C:\\Tools\\\u00AB!pictures.html\u00BB has been generated."));
}

TEST(Run, AFolderWithoutPicturesAsksForOneInTheUsersLanguage) {
  for (const bool german : {false, true}) {
    FakePlatform platform;
    platform.german = german;
    platform.add_file(kOwn, "readme.txt");
    platform.add_file(kChosen, "x.png");
    platform.dialog_answer = kChosen;

    EXPECT_EQ(run(platform), kDone);
    ASSERT_EQ(platform.dialog_titles.size(), 1u);
    EXPECT_THAT(platform.dialog_titles[0], HasSubstr(german ? "Quellordner" : "Select the source folder"));
    EXPECT_EQ(entries_in(platform.files.at(kChosenPage)), 1u);
    EXPECT_EQ(platform.files.count(kOwnPage), 0u);
    EXPECT_THAT(platform.notices.at(0).text,
                HasSubstr(german ? "D:\\Fotos\\\u00AB!pictures.html\u00BB wurde erstellt."
                                 : "D:\\Fotos\\\u00AB!pictures.html\u00BB has been generated."));
  }
}

TEST(Run, NoPicturesAnywhereWritesNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> answer;
  };
  for (const auto& c : {Case{"cancelled", std::nullopt}, Case{"chosen folder is empty", std::string("E:\\Leer\\")}}) {
    FakePlatform platform;
    platform.add_file(kOwn, "readme.txt");
    platform.add_directory("E:\\Leer\\", "album.jpg");
    platform.dialog_answer = c.answer;

    EXPECT_EQ(run(platform), kNoPictures) << c.what;
    EXPECT_THAT(platform.files, IsEmpty()) << c.what;
    ASSERT_EQ(platform.notices.size(), 1u) << c.what;
    EXPECT_EQ(platform.notices[0].kind, Notice::no_pictures);
    EXPECT_THAT(platform.notices[0].text, HasSubstr("\n\nNo pictures found.")) << c.what;
  }
}

// Where no dialog can ask (the Linux program without a graphical session), the notice says how to
// name the folder; where the user named it already, no dialog is shown and the notice does not.
TEST(Run, WithoutADialogNoPicturesEndsTheRun) {
  struct Case {
    bool has_dialog;
    std::optional<std::string> named;
    std::string ending;
  };
  for (const auto& c : {Case{false, std::nullopt, "No pictures found.\n\nName the folder of pictures: tavo FOLDER"},
                        Case{true, kOwn, "\n\nNo pictures found."}}) {
    FakePlatform platform;
    platform.has_dialog = c.has_dialog;
    platform.starts = {"/not/asked/"};
    if (!c.named) platform.starts = {kOwn};
    platform.dialog_answer = kChosen;
    platform.add_folder(kOwn);
    platform.add_file(kChosen, "x.png");

    EXPECT_EQ(run(platform, {.folder = c.named}), kNoPictures);
    EXPECT_THAT(platform.dialog_titles, IsEmpty());
    EXPECT_THAT(platform.listed, ElementsAre(kOwn));
    ASSERT_EQ(platform.notices.size(), 1u);
    EXPECT_TRUE(platform.notices[0].text.ends_with(c.ending)) << platform.notices[0].text;
  }
}

// Whatever the page would list counts as a picture, and thumbnails count too, so the
// user is never told "no pictures" for a folder that has some.
TEST(Run, EveryListedKindOfPictureAvoidsTheDialog) {
  struct Case {
    std::vector<std::pair<std::string, bool>> entries;  // name, is directory
    size_t page_entries;
  };
  const Case cases[] = {
      {{{"anim.gif", false}}, 1},
      {{{"album.jpg", true}, {"a.jpg", false}}, 1},  // a directory first does not hide the file
      {{{"x_t.jpg", false}}, 0},                     // only thumbnails: a page without entries
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    for (const auto& [name, is_directory] : c.entries)
      is_directory ? platform.add_directory(kOwn, name) : platform.add_file(kOwn, name);

    EXPECT_EQ(run(platform), kDone) << c.entries[0].first;
    EXPECT_THAT(platform.dialog_titles, IsEmpty());
    EXPECT_EQ(entries_in(platform.files.at(kOwnPage)), c.page_entries) << c.entries[0].first;
  }
}

// Pictures copied into the program's folder while the dialog is open are found, whether the
// user then cancels or picks that folder.
TEST(Run, TheTargetIsReadAgainAfterTheDialog) {
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>(kOwn)}) {
    FakePlatform platform;
    platform.add_folder(kOwn);
    platform.dialog_answer = answer;
    platform.while_dialog_open = [&] { platform.add_file(kOwn, "new.jpg"); };

    EXPECT_EQ(run(platform), kDone) << answer.value_or("cancelled");
    EXPECT_EQ(entries_in(platform.files.at(kOwnPage)), 1u);
  }
}

TEST(Run, StartFoldersAreTriedInOrderAndACancelKeepsTheFirst) {
  FakePlatform platform;
  platform.starts = {"/home/u/", "/opt/tavo/"};
  platform.add_folder("/home/u/");
  platform.add_file("/opt/tavo/", "b.svg");
  EXPECT_EQ(run(platform), kDone);
  EXPECT_EQ(platform.files.count("/opt/tavo/!pictures.html"), 1u);

  FakePlatform empty;
  empty.starts = {"/home/u/", "/opt/tavo/"};
  empty.add_folder("/home/u/");
  empty.add_folder("/opt/tavo/");
  EXPECT_EQ(run(empty), kNoPictures);
  EXPECT_EQ(empty.listed.back(), "/home/u/");
}

// A folder that is missing, is no folder, cannot be opened or fails part-way through its listing is
// an error that names it, never "no pictures" and never a page of part of the folder.
TEST(Run, AFolderThatCannotBeReadIsReportedWithTheSystemsReason) {
  struct Case {
    const char* what;
    bool german;
    std::optional<std::string> answer;  // the dialog's
    const char* text;
  };
  const Case cases[] = {
      {"start folder missing", false, std::nullopt,
       "\n\nThe folder C:\\Tools\\ could not be read:\n\nThe system cannot find the path specified."},
      {"chosen folder missing", true, "F:\\Weg\\",
       "\n\nDer Ordner F:\\Weg\\ konnte nicht gelesen werden:\n\nThe system cannot find the path specified."},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.german = c.german;
    if (c.answer) platform.add_file(kOwn, "readme.txt");
    platform.dialog_answer = c.answer;

    EXPECT_EQ(run(platform), kFailed) << c.what;
    EXPECT_THAT(platform.files, IsEmpty()) << c.what;
    ASSERT_EQ(platform.notices.size(), 1u) << c.what;
    EXPECT_EQ(platform.notices[0].kind, Notice::error) << c.what;
    EXPECT_THAT(platform.notices[0].text, HasSubstr(c.text)) << c.what;
  }

  // The listing fails after its first entry, a picture: no page of the part that was read.
  FaultyPlatform failing(1);
  failing.add_file(kOwn, "a.jpg");
  failing.add_file(kOwn, "b.jpg");
  failing.files[kOwnPage] = "old page";
  EXPECT_EQ(run(failing), kFailed);
  EXPECT_EQ(failing.files.at(kOwnPage), "old page");
  EXPECT_THAT(failing.notices.at(0).text, HasSubstr("C:\\Tools\\ could not be read:\n\nInjected fault."));
}

TEST(Run, APageThatCannotBeWrittenIsReportedAndNothingElseIsWritten) {
  FakePlatform platform;
  platform.german = true;
  platform.add_file(kOwn, "a.jpg");
  platform.files[kOwnPage] = "old page";
  platform.unwritable = {kOwnPage};

  EXPECT_EQ(run(platform), kFailed);
  EXPECT_EQ(platform.files.at(kOwnPage), "old page");
  EXPECT_EQ(platform.files.count(kOwnScript), 0u);
  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].kind, Notice::error);
  EXPECT_THAT(platform.notices[0].text,
              HasSubstr("C:\\Tools\\\u00AB!pictures.html\u00BB konnte nicht geschrieben werden:\n\n"
                        "There is not enough space on the disk."));
}

TEST(Run, OnlyThePageMayReplaceAWriteProtectedOldFile) {
  FakePlatform platform;
  platform.add_file(kOwn, "a.jpg");
  platform.read_only = {kOwnPage, kOwnScript};
  platform.files[kOwnScript] = "old script";

  EXPECT_EQ(run(platform), kDone);
  EXPECT_EQ(entries_in(platform.files.at(kOwnPage)), 1u);
  EXPECT_EQ(platform.files.at(kOwnScript), "old script");
  EXPECT_EQ(platform.notices.at(0).kind, Notice::completion);
}

}  // namespace
}  // namespace tavo
