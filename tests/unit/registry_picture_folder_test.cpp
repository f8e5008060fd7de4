// The picture-folder lookup over a fake registry: every branch of its fallback.
#include "folders/registry_picture_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace tavo {
namespace {

// A registry of the two shell-folder values and an environment that knows one variable. It records
// what the lookup asked, so that a test can see that nothing else was read or expanded.
class FakeRegistry final : public ShellFolderReader {
 public:
  std::optional<std::string> user_shell_folders, shell_folders;
  bool expansion_fails = false;
  std::vector<std::pair<std::string, std::string>> reads;
  std::vector<std::string> expansions;

  std::optional<std::string> read_string(std::string_view key, std::string_view value_name) override {
    reads.emplace_back(key, value_name);
    if (value_name != "My Pictures") return std::nullopt;
    if (key == "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders") return user_shell_folders;
    if (key == "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders") return shell_folders;
    return std::nullopt;
  }

  // Replaces %USERPROFILE%; other references stay as written, as the system leaves undefined ones.
  std::optional<std::string> expand(std::string_view text) override {
    expansions.emplace_back(text);
    if (expansion_fails) return std::nullopt;
    std::string out(text);
    const std::string reference = "%USERPROFILE%";
    for (size_t at; (at = out.find(reference)) != std::string::npos;)
      out.replace(at, reference.size(), "C:\\Users\\Jörg");
    return out;
  }
};

TEST(PictureFolderLookup, PrefersTheExpandedUserValueAndFallsBackToTheStoredOne) {
  const std::string long_path = "D:\\" + std::string(600, 'x');
  struct Case {
    const char* what;
    std::optional<std::string> user_shell_folders, shell_folders;
    bool expansion_fails;
    std::string result;
  };
  const Case cases[] = {
      {"reference expanded", "%USERPROFILE%\\Pictures", "C:\\Old", false, "C:\\Users\\Jörg\\Pictures"},
      {"plain path kept", "D:\\Fotos", "C:\\Old", false, "D:\\Fotos"},
      {"undefined reference kept", "%NOPE%\\Pics", "C:\\Old", false, "%NOPE%\\Pics"},
      {"long value not cut", long_path, "C:\\Old", false, long_path},
      {"user value missing", std::nullopt, "C:\\Users\\Jörg\\Pictures", false, "C:\\Users\\Jörg\\Pictures"},
      {"user value empty", "", "C:\\Old", false, "C:\\Old"},
      {"user value starts with a control character",
       "\x1F"
       "C:\\Pics",
       "C:\\Old", false, "C:\\Old"},
      {"user value starts with a space", " C:\\Pics", "C:\\Old", false, " C:\\Pics"},
      {"expansion fails", "%USERPROFILE%\\Pictures", "C:\\Old", true, "C:\\Old"},
      {"fallback taken as stored", std::nullopt, "%USERPROFILE%\\Pictures", false, "%USERPROFILE%\\Pictures"},
      {"both missing", std::nullopt, std::nullopt, false, ""},
      {"fallback empty", "", "", false, ""},
  };
  for (const auto& c : cases) {
    FakeRegistry registry;
    registry.user_shell_folders = c.user_shell_folders;
    registry.shell_folders = c.shell_folders;
    registry.expansion_fails = c.expansion_fails;
    EXPECT_EQ(registry_picture_folder(registry), c.result) << c.what;
    // The fallback text is never expanded, and only the value "My Pictures" of the two keys is read.
    for (const auto& expanded : registry.expansions) EXPECT_EQ(expanded, c.user_shell_folders.value_or("")) << c.what;
    for (const auto& [key, value] : registry.reads) EXPECT_EQ(value, "My Pictures") << c.what;
    EXPECT_LE(registry.reads.size(), 2u) << c.what;
  }
}

TEST(PictureFolderLookup, ReadsTheFallbackOnlyWhenTheUserValueIsUnusable) {
  FakeRegistry registry;
  registry.user_shell_folders = "D:\\Fotos";
  registry.shell_folders = "C:\\Old";
  registry_picture_folder(registry);
  ASSERT_EQ(registry.reads.size(), 1u);
  EXPECT_EQ(registry.reads[0].first, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");
}

TEST(PictureFolderLookup, TheDialogStartsAtThePictureFolderOrTheDriveRoot) {
  EXPECT_EQ(windows_dialog_start("C:\\Users\\J\xC3\xB6rg\\Pictures"), "C:\\Users\\J\xC3\xB6rg\\Pictures");
  EXPECT_EQ(windows_dialog_start("D:\\"), "D:\\");
  EXPECT_EQ(windows_dialog_start(""), "\\");
}

}  // namespace
}  // namespace tavo
