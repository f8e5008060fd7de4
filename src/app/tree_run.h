// A run over a tree of folders: the gallery page of every folder that holds pictures, their
// thumbnails when asked, and the page of the folders at the top.
#pragma once

#include "app/run.h"

namespace tavo {

// The top is the folder the request names; without one, where notices go to a terminal the first
// start folder (the current folder), else the folder the user picks in the folder dialog; without a
// dialog the run writes nothing and tells the user to name the folder, as a run over one folder does.
// The walk goes depth first, each folder before its subfolders, subfolders in the gallery page's name
// order, into every folder that is_walked_folder takes, and writes into each folder that holds
// pictures the two files a run over that folder alone writes, byte for byte. A folder that cannot be
// read or given its page, or whose page could not be flushed to the disk, is named at the end and the
// walk goes on. The thumbnails of all folders are then made in one go, and the top gets the folders'
// page of every gallery page written. The walk holds one folder's listing at a time, the names of the
// subfolders still to visit on the current path, and one line per page written.
//
// A stop request (see Platform::take_stop_requests) ends the walk before the next folder and the
// thumbnails before the next picture; what was written is whole, and the folders' page lists it.
int run_over_tree(Platform& platform, const RunRequest& request);

}  // namespace tavo
