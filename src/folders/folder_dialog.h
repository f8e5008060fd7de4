// Where the folder dialog starts, and how its answer becomes the target folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The folder the dialog selects when it opens: the picture folder as found, or "\" (the root of
// the current drive) when the lookup found none.
std::string dialog_start_selection(std::string_view picture_folder);

// The target folder for the path of the confirmed folder: that path with exactly one backslash at
// its end (a drive root such as D:\ keeps its one). nullopt for an empty path, which names nothing.
std::optional<std::string> dialog_choice(std::string_view path);

}  // namespace tavo
