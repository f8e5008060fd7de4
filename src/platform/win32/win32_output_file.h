// Output files on Windows: a temporary file beside the target, marked to be deleted with its last
// handle while it is written, and moved over the target on commit.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace tavo {

// Marks an open file to be deleted when its last handle closes (remove true), or takes the mark
// back; false where the file system refuses.
using DeleteMark = bool (*)(HANDLE file, bool remove);

// The real mark, through the file's disposition. A process that ends before its temporary file is
// complete, even by TerminateProcess, so leaves nothing behind.
bool delete_on_close(HANDLE file, bool remove);

// Platform::create on Windows, with the mark to use; tests stand in a file system that refuses it.
CreatedFile create_output_file(const std::string& file, bool reset_attributes, DeleteMark mark);

}  // namespace tavo
