// The page of the folders: one self-contained page that leads to the gallery page of every folder a
// run over a whole tree wrote, grouped by parent folder.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "page/folders_entry.h"
#include "text/line_writer.h"
#include "values/local_time.h"

namespace tavo {

inline constexpr std::string_view kFoldersPageName = "!folders.html";

// One folder whose gallery page the run wrote: all the folders' page holds of it.
struct FolderPageEntry {
  // The folder's path below the tree's top, its names joined by '/', each name as the system gives it
  // (raw bytes on POSIX, which need not be UTF-8; UTF-8 on Windows); empty for the top itself.
  std::string path;
  // How many pictures its gallery page lists.
  size_t pictures = 0;
  // The name of the first picture its gallery page lists, whose thumbnail (or, where it has none, the
  // picture itself) is the folder's cover.
  std::string cover;
  // For a page made by date: its first and last day; none for a page by name, or one whose entries
  // tell no time at all.
  std::optional<DaySpan> days = std::nullopt;
};

// Writes the folders' page into out. top_name is the tree's top folder's own name (the last name of
// its path, as the system gives it). The folders come in the order the walk wrote their pages: depth
// first, each folder before its subfolders, subfolders in the gallery page's name order. clock is
// read for the page's date stamps, as the gallery page reads it.
void write_folders_page(LineWriter& out, std::string_view top_name, std::span<const FolderPageEntry> folders,
                        bool german, const std::function<LocalTime()>& clock);

}  // namespace tavo
