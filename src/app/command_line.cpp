// The options both programs take: [--subfolders] [--thumbnails] [--by-date | --by-name] [FOLDER], --help
// and --version.
#include "app/command_line.h"

namespace tavo {

// Walks the arguments once, in order, and stops at the first one that settles the result. So
// "--help" after a bad option still gives bad usage, while "--help" before one gives help. Each
// flag may repeat; a repeated order is accepted, and only two different orders clash.
CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine line;
  // Marks the options read so far as bad usage and returns them, so each error branch can leave
  // the loop in one statement.
  const auto bad_usage = [&](std::string problem) {
    line.action = CommandLine::Action::bad_usage;
    line.problem = std::move(problem);
    return line;
  };
  // After "--", every argument is a folder name, even "-x", "--help" or a second "--".
  bool options_end = false;
  for (const std::string_view arg : arguments) {
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg == "--help") {
      line.action = CommandLine::Action::help;
      return line;
    } else if (!options_end && arg == "--version") {
      line.action = CommandLine::Action::version;
      return line;
    } else if (!options_end && arg == "--thumbnails") {
      line.thumbnails = true;
    } else if (!options_end && arg == "--subfolders") {
      line.subfolders = true;
    } else if (!options_end && (arg == "--by-date" || arg == "--by-name")) {
      const PageOrder order = arg == "--by-date" ? PageOrder::by_date : PageOrder::by_name;
      // as_before means no order given yet. For example, "--by-date --by-date" passes, while
      // "--by-date --by-name" fails here.
      if (line.order != PageOrder::as_before && line.order != order)
        return bad_usage("--by-date and --by-name cannot be given together");
      line.order = order;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      return bad_usage("unknown option " + std::string(arg));
    } else if (arg.empty()) {
      return bad_usage("empty folder name");
    } else if (line.folder) {
      return bad_usage("more than one folder given");
    } else {
      line.folder = std::string(arg);
    }
  }
  return line;
}

// Only a quote in the last place is turned back into a backslash. For example, D:\Photos" becomes
// D:\Photos\, and E:" becomes E:\. An empty argument comes back empty.
std::string windows_folder_argument(std::string_view folder) {
  std::string typed(folder);
  if (typed.ends_with('"')) typed.back() = '\\';
  return typed;
}

std::string usage_text(std::string_view program) {
  return "usage: " + std::string(program) + " [--subfolders] [--thumbnails] [--by-date | --by-name] [FOLDER]";
}

// The usage line, then the page description with the caller's sentence spliced in after "into
// FOLDER.", then the fixed option list and exit codes.
std::string help_text(std::string_view program, std::string_view without_folder) {
  return usage_text(program) +
         "\n"
         "\n"
         "Writes the gallery page \"!pictures.html\" and the thumbnail script \"_create-Thumbnails.cmd\"\n"
         "into FOLDER. " +
         std::string(without_folder) +
         "\n"
         "\n"
         "  --subfolders  do so in FOLDER and in every folder below it that holds pictures, then\n"
         "                write \"!folders.html\", a page that leads to every gallery page, into\n"
         "                FOLDER. Links to folders, mount points (on Linux also any folder on\n"
         "                another file system), hidden and system folders are passed over.\n"
         "                Without FOLDER: the current folder at a terminal, else a folder dialog.\n"
         "                Ctrl+C stops after the current page or picture.\n"
         "  --thumbnails  first make the \"_t.\" thumbnails that the page shows (photo.jpg gets\n"
         "                photo_t.jpg) for the jpg, jpeg, jfif, png, webp and avif pictures it lists:\n"
         "                192 pixels high, at most 768 wide, upright, sRGB, without metadata; and the\n"
         "                JPEG stand-ins of a phone's files: a HEIC or HEIF photo's thumbnail and display\n"
         "                copy (IMG_1_t.HEIC.jpg, IMG_1_w.HEIC.jpg), a video's poster (clip_t.mov.jpg).\n"
         "                A thumbnail newer than its picture is kept. Pictures that cannot be\n"
         "                read are named and skipped; a summary ends the run.\n"
         "  --by-date     order the page by the time each photo and video was taken, as a\n"
         "                timeline with a heading for each day, read from the files themselves\n"
         "                (EXIF, a video's own dates; else the time the file was last changed).\n"
         "                A page made so stays by date when a later run without this option\n"
         "                makes it again (as the folder's plain entry does).\n"
         "  --by-name     order the page by name again, as without --by-date at first.\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and exit\n"
         "\n"
         "Exit codes: 0 page written, 1 no pictures found, 2 folder not read, page not written or bad usage,\n"
         "3 page written but its folder not flushed to the disk; with --subfolders also 4 some folders\n"
         "not read or their pages not written or flushed (the others have theirs), 5 stopped before every\n"
         "folder was visited.\n";
}

}  // namespace tavo
