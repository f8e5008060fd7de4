// Folders by path on POSIX, at any length: the opening of a folder or file whose path is longer than
// the kernel takes in one call, and the absolute form of a folder named by the user.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/file_descriptor.h"

namespace tavo {

// Opens the folder for reading; on failure the descriptor is empty and errno says why. A path of
// PATH_MAX bytes or more, which the kernel refuses whole, is opened a stretch at a time, each
// stretch relative to the folder before it.
FileDescriptor open_folder(std::string_view path);

// Opens a file with these flags of open(2), also one whose path is PATH_MAX bytes or more: its
// folder is then opened as open_folder does, and the file relative to it.
FileDescriptor open_file(std::string_view path, int flags);

// Opens a file for a decoder to read, or says in error why it cannot be one. It is opened without
// blocking, so that a named pipe under a picture's or video's name cannot stop the run, and only a
// regular file is taken: a format detection would read a device such as /dev/zero forever, and a
// pipe may never end.
FileDescriptor open_regular_file(std::string_view path, std::string& error);

// The absolute, resolved form of an existing folder, also beyond PATH_MAX, ending with '/'. Any
// other path is kept as given (plus '/'), so that the error about it shows it as the user wrote it.
std::string absolute_folder(const std::string& folder);

}  // namespace tavo
