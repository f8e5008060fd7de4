// Which entries of a folder a walk over a tree goes into: real folders, not links, not the hidden
// folders of systems, file managers and storage boxes.
#include "discovery/walked_folders.h"

#include <algorithm>
#include <array>

#include "text/text_pair.h"

namespace tavo {

namespace {

// Said after the folder's path, which lacks the surrogate.
constexpr TextPair kLossyName = {
    "its name holds a lone UTF-16 surrogate, left out here, that no UTF-8 text can carry; rename the folder",
    "sein Name enthält ein einzelnes UTF-16-Surrogat, hier ausgelassen, das kein UTF-8-Text tragen kann; bitte den "
    "Ordner umbenennen"};

// In lower case: "$RECYCLE.BIN" of Windows drives, "System Volume Information" of every Windows
// volume, "@eaDir" (thumbnail index) and "#recycle" of network storage boxes.
constexpr std::array<std::string_view, 4> kSystemFolders = {"$recycle.bin", "system volume information", "@eadir",
                                                            "#recycle"};

bool equal_ignoring_ascii_case(std::string_view name, std::string_view lower) {
  return std::ranges::equal(name, lower, [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

}  // namespace

bool is_passed_over_folder_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return true;
  return std::ranges::any_of(kSystemFolders,
                             [&](std::string_view system) { return equal_ignoring_ascii_case(name, system); });
}

bool is_walked_folder(const DirEntry& entry) {
  return entry.is_directory && !entry.is_link && !entry.is_hidden && !is_passed_over_folder_name(entry.name);
}

std::string_view lossy_name_reason(bool german) { return kLossyName.pick(german); }

}  // namespace tavo
