// Where the folder dialog opens: the user's picture folder, from whichever record of the user's
// folders the system keeps.
#include "folders/folder_dialog_start.h"

#include "folders/registry_picture_folder.h"
#include "folders/xdg_picture_folder.h"
#include "text/paths.h"

namespace tavo {

std::string folder_dialog_start(Platform& platform) {
  if (ShellFolderReader* registry = platform.shell_folders())
    return windows_dialog_start(registry_picture_folder(*registry));
  if (UserDirsReader* user_dirs = platform.user_dirs()) {
    const std::string folder = xdg_picture_folder(*user_dirs);
    return folder.empty() ? folder : with_trailing_separator(folder, '/');
  }
  return {};
}

}  // namespace tavo
