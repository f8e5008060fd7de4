// The texts of the notices that end a run. Lines are separated by LF.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Every notice begins with the product line, the copyright line and a rule, then an empty line.
std::string completion_text(bool german, std::string_view target_folder);
// tell_how_to_name_a_folder adds how to start the Linux program with a folder, for systems where
// it cannot ask for one.
std::string no_pictures_text(bool german, bool tell_how_to_name_a_folder);
std::string write_error_text(bool german, std::string_view target_folder, std::string_view reason);
// The page was written, but the folder's record of it could not be flushed to the disk.
std::string not_flushed_text(bool german, std::string_view target_folder, std::string_view reason);
// The folder could not be listed, wholly or part-way.
std::string read_error_text(bool german, std::string_view folder, std::string_view reason);

}  // namespace tavo
