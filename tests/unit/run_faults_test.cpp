// The run under a platform that fails its Nth operation, for every N until the run gets through:
// whatever fails, the old files stay whole, exactly one notice tells what happened, and the exit code
// agrees with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "app/run.h"
#include "faulty_platform.h"

namespace tavo {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr char kFolder[] = "C:\\Tools\\";
constexpr char kPage[] = "C:\\Tools\\!pictures.html";
constexpr char kScript[] = "C:\\Tools\\_create-Thumbnails.cmd";

TEST(RunFaults, EveryFailingOperationLeavesTheOldFilesWholeAndIsReported) {
  std::set<std::string> failed_operations;
  for (int n = 1;; ++n) {
    FaultyPlatform platform(n);
    // Enough pictures for a page of more than one write.
    for (int i = 0; i < 8000; ++i) platform.add_file(kFolder, "Urlaub am Meer " + std::to_string(i) + ".jpg");
    platform.files[kPage] = "old page";
    platform.files[kScript] = "old script";

    const int exit_code = run(platform);
    const std::string& failed = platform.failed();
    SCOPED_TRACE(failed);
    ASSERT_EQ(platform.notices.size(), 1u);
    const auto& notice = platform.notices[0];
    if (failed.empty()) {
      EXPECT_EQ(exit_code, kDone);
      EXPECT_EQ(notice.kind, Notice::completion);
      break;
    }
    failed_operations.insert(failed);
    if (failed.starts_with("list")) {
      EXPECT_EQ(exit_code, kFailed);
      EXPECT_EQ(notice.kind, Notice::error);
      EXPECT_THAT(notice.text, HasSubstr("C:\\Tools\\ could not be read:\n\nInjected fault."));
      EXPECT_EQ(platform.files.at(kPage), "old page");
    } else if (failed == std::string("flush ") + kPage) {
      // The new page is in place, but not yet safe from a power cut.
      EXPECT_EQ(exit_code, kNotFlushed);
      EXPECT_EQ(notice.kind, Notice::error);
      EXPECT_THAT(notice.text, HasSubstr("could not be flushed to the disk:\n\nInjected fault."));
      EXPECT_THAT(platform.files.at(kPage), StartsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    } else if (failed.starts_with("open ") || failed.starts_with("read ")) {
      // An old page that cannot be read tells no order: the new one is by name, as without it.
      EXPECT_EQ(exit_code, kDone);
      EXPECT_EQ(notice.kind, Notice::completion);
      EXPECT_THAT(platform.files.at(kPage), StartsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    } else if (failed.ends_with(kPage)) {
      EXPECT_EQ(exit_code, kFailed);
      EXPECT_EQ(notice.kind, Notice::error);
      EXPECT_THAT(notice.text, HasSubstr("\u00AB!pictures.html\u00BB could not be written:\n\nInjected fault."));
      EXPECT_EQ(platform.files.at(kPage), "old page");
    } else {
      // The page is complete without the script, so the run still succeeds.
      EXPECT_THAT(failed, HasSubstr(kScript));
      EXPECT_EQ(exit_code, kDone);
      EXPECT_EQ(notice.kind, Notice::completion);
      EXPECT_THAT(platform.files.at(kPage), StartsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    }
    // A failing flush comes after its file was put in place, whole, and a page in place is followed
    // by its script; so is the page after an old page that could not be read.
    if (!failed.starts_with("flush ") && !failed.starts_with("open ") && !failed.starts_with("read ")) {
      EXPECT_EQ(platform.files.at(kScript), "old script");
    }
  }
  // The countdown reached every kind of operation on both files; the page took two writes.
  EXPECT_EQ(
      failed_operations,
      (std::set<std::string>{"list C:\\Tools\\", "open C:\\Tools\\!pictures.html", "read C:\\Tools\\!pictures.html",
                             "create C:\\Tools\\!pictures.html", "write C:\\Tools\\!pictures.html",
                             "commit C:\\Tools\\!pictures.html", "flush C:\\Tools\\!pictures.html",
                             "create C:\\Tools\\_create-Thumbnails.cmd", "write C:\\Tools\\_create-Thumbnails.cmd",
                             "commit C:\\Tools\\_create-Thumbnails.cmd", "flush C:\\Tools\\_create-Thumbnails.cmd"}));
}

}  // namespace
}  // namespace tavo
