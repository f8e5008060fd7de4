// Finds the user's picture folder, where the folder dialog opens, from the shell-folder registry values.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tavo {

inline constexpr std::string_view kUserShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
inline constexpr std::string_view kShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr std::string_view kMyPicturesValue = "My Pictures";

// The "My Pictures" folder: the "User Shell Folders" value, expanded, when it is usable; otherwise
// the "Shell Folders" value as stored. Empty when neither is there.
std::string registry_picture_folder(ShellFolderReader& reader);

// The folder the Windows folder dialog selects when it opens: the picture folder as found, or "\\" (the root of
// the current drive) when the lookup found none.
std::string windows_dialog_start(std::string_view picture_folder);

}  // namespace tavo
