// The page of the folders: byte-order mark, head, script, the header with the counts and the search
// box, one group of folders for each parent folder, and the footer.
//
// The layout: one group for each folder that has folders with pages directly inside it, headed by
// that folder's path below the top with its names joined by " / " (the top's group by the top's own
// name). A group lists those folders in the order the walk gave them (name order), each as a card
// linking to its gallery page; the top's own page, when the top holds pictures, comes first in the
// top's group. The groups follow the depth-first order of their folders, so "2024" comes before
// "2024 / Italy", which comes before "2025", and every heading appears once. A folder without
// pictures of its own has no card, but its group still heads its subfolders.
//
// The page is written while the entries are read, holding nothing of its own per folder: a folder's
// group is written when the walk's order first reaches that folder, by reading ahead through the
// entries below it, which the depth-first order keeps together. Any other order still writes every
// entry exactly once, only with some headings repeated.
#include "page/folders_page.h"

#include "page/body.h"
#include "page/folders_entry.h"
#include "page/folders_head.h"
#include "page/folders_script.h"
#include "page/html_text.h"
#include "text/line_template.h"

namespace tavo {

namespace {

constexpr TextPair kFolders = {"Folders", "Ordner"};
constexpr TextPair kSearch = {"Search", "Suchen"};
constexpr TextPair kSearchLabel = {"Search the folders by name", "Ordner nach Namen suchen"};
constexpr TextPair kNoMatch = {"No folder matches the search.", "Kein Ordner passt zur Suche."};

constexpr std::string_view kBodyStartLines[] = {
    R"~(</head><body>)~",
    "",
    R"~(<header>)~",
    R"~(<h1><span class=icon></span> {{counts}}</h1>)~",
    R"~(<div id="searchDiv"><input id="search" type="search" autocomplete="off" spellcheck="false" placeholder="{{Search}} &hellip;" aria-label="{{SearchLabel}}"></div>)~",
    R"~(</header>)~",
    R"~(<p id="none" hidden>{{NoMatch}}</p>)~",
    "",
};

// Whether folder, a path of names joined by '/', is path itself or one of its parents ("" is the top,
// every path's parent).
bool holds(std::string_view folder, std::string_view path) {
  return folder.empty() || (path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/'));
}

std::string_view parent_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  return path.substr(0, slash == std::string_view::npos ? 0 : slash);
}

std::string_view last_name(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Writes the group of folder, if any entry from first on lies directly inside it (or, for the top,
// is the top itself): the entries below folder that follow first without a break.
void write_group(LineWriter& out, std::string_view folder, std::span<const FolderPageEntry> folders, size_t first,
                 std::string_view top_name, bool german) {
  bool started = false;
  for (size_t i = first; i < folders.size() && holds(folder, folders[i].path); ++i) {
    const FolderPageEntry& entry = folders[i];
    const bool top_itself = folder.empty() && entry.path.empty();
    if (!top_itself && (entry.path.empty() || parent_of(entry.path) != folder)) continue;
    if (!started) write_group_start(out, folder, top_name);
    started = true;
    write_folder_link(out, entry.path, top_itself ? top_name : last_name(entry.path), entry.cover, entry.pictures,
                      german, entry.days);
  }
  if (started) write_group_end(out);
}

// Calls visit with each folder on path's way down: the top (""), each parent, and path itself.
template <typename Visit>
void for_each_folder_to(std::string_view path, Visit visit) {
  visit(std::string_view());
  for (size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1))
    visit(path.substr(0, slash));
  if (!path.empty()) visit(path);
}

}  // namespace

void write_folders_page(LineWriter& out, std::string_view top_name, std::span<const FolderPageEntry> folders,
                        bool german, const std::function<LocalTime()>& clock) {
  size_t pictures = 0;
  for (const FolderPageEntry& entry : folders) pictures += entry.pictures;
  std::string counts;
  append_count(counts, folders.size(), kFolderWords, german);
  counts.append(", ");
  append_count(counts, pictures, kPictureWords, german);

  std::string title;
  append_shown_name(title, top_name);
  title.append(" - ").append(kFolders.pick(german));

  out.bytes("\xEF\xBB\xBF");
  write_folders_head(out, german, title, clock());
  write_folders_script(out);
  const Slot slots[] = {{"counts", counts},
                        {"Search", kSearch.pick(german)},
                        {"SearchLabel", kSearchLabel.pick(german)},
                        {"NoMatch", kNoMatch.pick(german)}};
  write_lines(out, kBodyStartLines, slots);
  out.line("<main>");
  // A folder is reached first at the entry that lies below it while the entry before does not.
  for (size_t i = 0; i < folders.size(); ++i) {
    for_each_folder_to(folders[i].path, [&](std::string_view folder) {
      if (i == 0 || !holds(folder, folders[i - 1].path)) write_group(out, folder, folders, i, top_name, german);
    });
  }
  out.line("</main>");
  out.line("");
  write_footer(out, german, clock());
}

}  // namespace tavo
