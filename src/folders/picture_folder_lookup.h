// Finds the user's picture folder, where the folder dialog opens, from the shell-folder registry values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The two registry operations the lookup needs, so that a fake can stand in for the registry.
class ShellFolderReader {
 public:
  virtual ~ShellFolderReader() = default;
  // The string value of that name under that key of the current user's hive, without its terminator;
  // nullopt when the key or the value is missing, unreadable or not a string.
  virtual std::optional<std::string> read_string(std::string_view key, std::string_view value_name) = 0;
  // The text with every %NAME% reference to a defined environment variable replaced by its value;
  // nullopt when the expansion fails.
  virtual std::optional<std::string> expand(std::string_view text) = 0;
};

inline constexpr std::string_view kUserShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
inline constexpr std::string_view kShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr std::string_view kMyPicturesValue = "My Pictures";

// The "My Pictures" folder: the "User Shell Folders" value, expanded, when it is usable; otherwise
// the "Shell Folders" value as stored. Empty when neither is there.
std::string picture_folder(ShellFolderReader& reader);

}  // namespace tavo
