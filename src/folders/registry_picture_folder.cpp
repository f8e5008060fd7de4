// Finds the user's picture folder, where the folder dialog opens, from the shell-folder registry values.
#include "folders/registry_picture_folder.h"

namespace tavo {

std::string registry_picture_folder(ShellFolderReader& reader) {
  // The per-user value usually holds a reference such as %USERPROFILE%\Pictures. One that is empty
  // or starts with a control character is no path and counts as missing.
  if (const auto stored = reader.read_string(kUserShellFoldersKey, kMyPicturesValue);
      stored && !stored->empty() && static_cast<unsigned char>(stored->front()) >= 32) {
    if (auto expanded = reader.expand(*stored); expanded && !expanded->empty()) return std::move(*expanded);
  }
  // The older key caches the expanded path; it is taken as stored.
  return reader.read_string(kShellFoldersKey, kMyPicturesValue).value_or(std::string());
}

std::string windows_dialog_start(std::string_view picture_folder) {
  return picture_folder.empty() ? std::string("\\") : std::string(picture_folder);
}

}  // namespace tavo
