// The XDG picture-folder lookup: the user-dirs file as its writers and hand edits leave it, and the
// fallbacks over a fake environment and file system.
#include "folders/xdg_picture_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "fake_platform.h"
#include "folders/folder_dialog_start.h"

namespace tavo {
namespace {

// Each case hands one user-dirs text to user_dir_assignment with the key XDG_PICTURES_DIR and a
// fixed home folder. The result is the value with $HOME replaced and trailing separators dropped,
// or nullopt where no line yields an absolute path. For example, "$HOME/Fotos//" becomes the home
// folder followed by "/Fotos", while "/" stays "/", since the root keeps its one separator.
TEST(UserDirsFile, ReadsTheAssignmentAsTheShellWould) {
  struct Case {
    const char* what;
    std::string text;
    // nullopt stands for no usable assignment: commented out, relative, unterminated, or under a
    // key that only shares a prefix.
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"as xdg-user-dirs-update writes it",
       "# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/j\xC3\xB6rg/Bilder"},
      {"absolute", "XDG_PICTURES_DIR=\"/srv/Fotos\"\n", "/srv/Fotos"},
      {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/j\xC3\xB6rg"},
      {"trailing separators dropped", "XDG_PICTURES_DIR=\"$HOME/Fotos//\"", "/home/j\xC3\xB6rg/Fotos"},
      {"the root", "XDG_PICTURES_DIR=\"/\"", "/"},
      {"escapes in double quotes", R"(XDG_PICTURES_DIR="$HOME/a \"b\" \$HOME \\ \x")",
       "/home/j\xC3\xB6rg/a \"b\" $HOME \\ \\x"},
      {"escaped $HOME is not expanded", R"(XDG_PICTURES_DIR="\$HOME/x")", std::nullopt},
      {"single quotes keep everything", "XDG_PICTURES_DIR='/srv/$HOME \\n'", "/srv/$HOME \\n"},
      {"$HOME in single quotes is text, so relative", "XDG_PICTURES_DIR='$HOME/x'", std::nullopt},
      {"bare word ends at a blank", "XDG_PICTURES_DIR=$HOME/Fotos # mine", "/home/j\xC3\xB6rg/Fotos"},
      {"bare word with an escaped blank", "XDG_PICTURES_DIR=/srv/My\\ Fotos", "/srv/My Fotos"},
      {"comment after the quotes", "XDG_PICTURES_DIR=\"/srv/a\" # not \"/srv/b\"", "/srv/a"},
      {"blanks around the =, CR LF", "  XDG_PICTURES_DIR = \"/srv/a\"\r\n", "/srv/a"},
      {"commented out", "# XDG_PICTURES_DIR=\"/srv/a\"\n#XDG_PICTURES_DIR=\"/srv/b\"", std::nullopt},
      {"relative path skipped", "XDG_PICTURES_DIR=\"Fotos\"", std::nullopt},
      {"$HOMEDIR is another variable", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"", std::nullopt},
      {"${HOME} is not the file's form", "XDG_PICTURES_DIR=\"${HOME}/x\"", std::nullopt},
      {"unterminated quote", "XDG_PICTURES_DIR=\"/srv/a", std::nullopt},
      {"another key with the same start", "XDG_PICTURES_DIR2=\"/srv/a\"\nMY_XDG_PICTURES_DIR=\"/srv/b\"", std::nullopt},
      {"the last usable assignment counts",
       "XDG_PICTURES_DIR=\"/srv/a\"\nXDG_PICTURES_DIR=\"/srv/b\"\nXDG_PICTURES_DIR=\"relative\"", "/srv/b"},
      {"empty file", "", std::nullopt},
      {"bytes that are not UTF-8 kept", "XDG_PICTURES_DIR=\"/srv/\xFF\"", "/srv/\xFF"},
  };
  // The case's description is streamed after the expectation, so a failure names the text that
  // broke.
  for (const auto& c : cases)
    EXPECT_EQ(user_dir_assignment(c.text, "XDG_PICTURES_DIR", "/home/j\xC3\xB6rg"), c.folder) << c.what;
  // $HOME cannot be replaced while the home folder is unknown; an absolute value still counts.
  EXPECT_EQ(user_dir_assignment("XDG_PICTURES_DIR=\"$HOME/x\"", "XDG_PICTURES_DIR", ""), std::nullopt);
  // An empty home folder only blocks values that begin with $HOME; an absolute value is returned
  // as written.
  EXPECT_EQ(user_dir_assignment("XDG_PICTURES_DIR=\"/srv/x\"", "XDG_PICTURES_DIR", ""), "/srv/x");
}

// An environment, files and folders; records which files were read.
class FakeUserDirs final : public UserDirsReader {
 public:
  // What the lookup sees: environment variables by name, file texts by full path, and the paths
  // that count as existing folders.
  std::map<std::string, std::string> variables, files;
  std::set<std::string> folders;
  // Every path file_text was asked for, in order, found or not; the cases compare it to learn
  // which user-dirs file was chosen and that no other was tried.
  std::vector<std::string> read;

  // A name missing from the map is an unset variable, which is not the same as one set to an empty
  // string.
  std::optional<std::string> environment(std::string_view name) override {
    const auto found = variables.find(std::string(name));
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::string> file_text(const std::string& path) override {
    // Recorded before the lookup, so a file that does not exist still appears in the list.
    read.push_back(path);
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  bool is_folder(const std::string& path) override { return folders.count(path) > 0; }
};

// The expected order is the folder the user-dirs file names if it is a folder, else HOME's
// Pictures if that is one, else HOME itself, else empty. Traced on "configured folder missing":
// the file gives /home/u/Bilder, which is not in folders, so /home/u/Pictures is returned. With
// HOME "/home/u/" and XDG_CONFIG_HOME "/etc/u/", the trailing separators are not doubled: the file
// read is /etc/u/user-dirs.dirs and the result is /home/u/Bilder.
TEST(XdgPictureFolder, TheConfiguredFolderThenPicturesThenHome) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables, files;
    std::set<std::string> folders;
    std::string folder;
    std::vector<std::string> read;
  };
  const std::string file = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const Case cases[] = {
      {"configured folder",
       {{"HOME", "/home/u"}},
       {{"/home/u/.config/user-dirs.dirs", file}},
       {"/home/u/Bilder", "/home/u/Pictures"},
       "/home/u/Bilder",
       {"/home/u/.config/user-dirs.dirs"}},
      {"XDG_CONFIG_HOME",
       {{"HOME", "/home/u/"}, {"XDG_CONFIG_HOME", "/etc/u/"}},
       {{"/etc/u/user-dirs.dirs", file}},
       {"/home/u/Bilder"},
       "/home/u/Bilder",
       {"/etc/u/user-dirs.dirs"}},
      {"relative XDG_CONFIG_HOME ignored",
       {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}},
       {{"/home/u/.config/user-dirs.dirs", file}},
       {"/home/u/Bilder"},
       "/home/u/Bilder",
       {"/home/u/.config/user-dirs.dirs"}},
      {"configured folder missing",
       {{"HOME", "/home/u"}},
       {{"/home/u/.config/user-dirs.dirs", file}},
       {"/home/u/Pictures"},
       "/home/u/Pictures",
       {"/home/u/.config/user-dirs.dirs"}},
      {"no file",
       {{"HOME", "/home/u"}},
       {},
       {"/home/u/Pictures"},
       "/home/u/Pictures",
       {"/home/u/.config/user-dirs.dirs"}},
      {"no Pictures either", {{"HOME", "/home/u"}}, {}, {}, "/home/u", {"/home/u/.config/user-dirs.dirs"}},
      {"home is the root", {{"HOME", "/"}}, {}, {"/Pictures"}, "/Pictures", {"/.config/user-dirs.dirs"}},
      {"no HOME, absolute value still used",
       {{"XDG_CONFIG_HOME", "/etc/u"}},
       {{"/etc/u/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/f\""}},
       {"/srv/f"},
       "/srv/f",
       {"/etc/u/user-dirs.dirs"}},
      {"no HOME, nothing else", {}, {}, {}, "", {}},
      {"relative HOME ignored", {{"HOME", "home/u"}}, {}, {"home/u/Pictures"}, "", {}},
  };
  // A fresh reader for each case, so its read list starts empty and holds only this case's reads.
  for (const auto& c : cases) {
    FakeUserDirs reader;
    reader.variables = c.variables;
    reader.files = c.files;
    reader.folders = c.folders;
    EXPECT_EQ(xdg_picture_folder(reader), c.folder) << c.what;
    EXPECT_EQ(reader.read, c.read) << c.what;
  }
}

// folder_dialog_start returns the XDG folder with a trailing separator appended. It returns an
// empty string when that lookup finds nothing or when the platform has no reader at all.
TEST(DialogStart, TheXdgFolderOpensShowingItsContent) {
  FakeUserDirs reader;
  reader.variables = {{"HOME", "/home/u"}};
  reader.folders = {"/home/u/Pictures"};
  FakePlatform platform;
  platform.user_dirs_reader = &reader;
  EXPECT_EQ(folder_dialog_start(platform), "/home/u/Pictures/");
  // /home/u/Pictures is still a folder, but without HOME it cannot be found, as in the "no HOME,
  // nothing else" case above.
  reader.variables.clear();
  EXPECT_EQ(folder_dialog_start(platform), "");
  platform.user_dirs_reader = nullptr;
  EXPECT_EQ(folder_dialog_start(platform), "");
}

}  // namespace
}  // namespace tavo
