// Where the folder dialog opens: the user's picture folder, from whichever record of the user's
// folders the system keeps.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavo {

// The start selection for choose_folder: from the shell-folder registry values where the system
// has them, else from the XDG user-dirs file (then with a trailing "/", so that the dialog shows
// the folder's content); empty where neither is kept or nothing was found.
std::string folder_dialog_start(Platform& platform);

}  // namespace tavo
