// Which entries of a folder a walk over a tree goes into: real folders, not links, not the hidden
// folders of systems, file managers and storage boxes.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace tavo {

// Whether a folder of this name is the system's or a program's, never the user's pictures: a name
// starting with '.' (hidden on POSIX, and "." and ".."), the recycle bin and volume information of
// Windows drives, and the index and recycle folders that network storage boxes keep in every share.
// The fixed names are compared without regard to ASCII letter case, as Windows compares them.
bool is_passed_over_folder_name(std::string_view name);

// Whether the walk goes into this entry: a folder that is no link (so no loop and no other drive),
// not marked hidden or system, and not of a passed-over name.
bool is_walked_folder(const DirEntry& entry);

// Why the walk does not go into a folder whose name did not survive the listing
// (DirEntry::name_is_lossy), said after the folder's path, in which that part of the name is missing.
std::string_view lossy_name_reason(bool german);

}  // namespace tavo
