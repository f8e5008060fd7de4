// The texts of the notices that end a run. Lines are separated by LF.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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

// The end of a run over a tree of folders.
struct TreeOutcome {
  size_t pages = 0;     // gallery pages written
  size_t pictures = 0;  // pictures those pages list
  // The folders done when the user stopped the run; nullopt when the walk went to its end.
  std::optional<size_t> stopped_after;
  // One line per folder that failed, from folder_failure_line.
  std::span<const std::string> failures;
  // How many of the failures the notice shows; the rest are counted.
  size_t failures_shown = 0;
  // Why the folder of the folders' page, which is in place, could not be flushed to the disk; empty
  // when it was.
  std::string_view folders_page_not_flushed;
};

// The notice of a run over a tree that wrote the folders' page into top_folder: what was written,
// where the run was stopped, which folders failed. Without a gallery page written (outcome.pages 0)
// the run wrote no folders' page and kept an old one, and the notice says so and why: every folder
// with pictures failed, or the run was stopped before the first. Only a notice without failures says
// it closes itself, and one whose folders' page is in place but not flushed to the disk says that.
std::string folders_completion_text(bool german, std::string_view top_folder, const TreeOutcome& outcome);
// The folders' page could not be written (the gallery pages that were written stay), and where the
// run was stopped and which folders failed, as folders_completion_text tells them.
std::string folders_page_error_text(bool german, std::string_view top_folder, std::string_view reason,
                                    const TreeOutcome& outcome);

// How a folder of the tree failed: it could not be read, its gallery page could not be written, or
// the page was put in place but the folder could not be flushed to the disk.
enum class FolderFailure { not_read, not_written, not_flushed };
// One folder of the tree that failed, in one line that ends in a line end.
std::string folder_failure_line(bool german, std::string_view folder, FolderFailure failure, std::string_view reason);

}  // namespace tavo
