// Where the folder dialog starts, and how its answer becomes the target folder.
#include "folders/folder_dialog.h"

#include "app/paths.h"

namespace tavo {

std::string dialog_start_selection(std::string_view picture_folder) {
  return picture_folder.empty() ? std::string("\\") : std::string(picture_folder);
}

std::optional<std::string> dialog_choice(std::string_view path) {
  if (path.empty()) return std::nullopt;
  return with_trailing_separator(path, '\\');
}

}  // namespace tavo
