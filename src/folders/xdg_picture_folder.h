// Finds the user's picture folder, where the folder dialog opens, from the XDG user-dirs file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tavo {

// The folder that a user-dirs.dirs text assigns to key (such as "XDG_PICTURES_DIR"), with a leading
// $HOME replaced by home. The last usable assignment counts; nullopt when there is none. An
// assignment is usable when it names an absolute folder: a relative one, or $HOME while home is
// unknown (empty), is skipped.
std::optional<std::string> user_dir_assignment(std::string_view file_text, std::string_view key, std::string_view home);

// The XDG pictures folder from $XDG_CONFIG_HOME/user-dirs.dirs (by default ~/.config/user-dirs.dirs)
// when it exists, else ~/Pictures when it exists, else the home folder. Empty when HOME is not an
// absolute path. No trailing separator, except for the root itself.
std::string xdg_picture_folder(UserDirsReader& reader);

}  // namespace tavo
