// The texts of the notices that end a run. Lines are separated by LF.
#include "notify/notices.h"

#include <algorithm>

#include "text/identity.h"
#include "text/text_pair.h"

namespace tavo {

namespace {

// Each notice about the gallery page puts this name right after the folder it is given, with
// nothing joined between them. Its closing space leads into the text that follows.
constexpr std::string_view kPageName = "\u00AB!pictures.html\u00BB ";
constexpr TextPair kGenerated = {"has been generated.\n\n[This dialog will close automatically]",
                                 "wurde erstellt.\n\n[Dieser Dialog schlie\u00DFt automatisch]"};
constexpr TextPair kNoPictures = {"No pictures found.", "Keine Bilder gefunden."};
// Starts with a blank line because it follows kNoPictures directly; no_pictures_text adds it only
// when asked to.
constexpr TextPair kNameAFolder = {"\n\nName the folder of pictures: tavo FOLDER",
                                   "\n\nDen Bilderordner angeben: tavo ORDNER"};
// Ends in a blank line so that the reason, appended next, stands as its own paragraph.
constexpr TextPair kNotWritten = {"could not be written:\n\n", "konnte nicht geschrieben werden:\n\n"};
// Ends in a colon with no line end. not_flushed_text and folders_completion_text put a blank line
// after it, and folder_failure_line puts a single space.
constexpr TextPair kNotFlushed = {
    "has been written, but the folder could not be flushed to the disk:",
    "wurde geschrieben, aber der Ordner konnte nicht auf den Datentr\u00E4ger geschrieben werden:"};
constexpr TextPair kPowerCut = {"\n\nUntil the system writes the folder out, a power cut may bring back the old page.",
                                "\n\nBis das System den Ordner schreibt, kann ein Stromausfall die alte Seite "
                                "zur\u00FCckbringen."};
constexpr TextPair kFolder = {"The folder ", "Der Ordner "};
constexpr TextPair kNotRead = {" could not be read:\n\n", " konnte nicht gelesen werden:\n\n"};
constexpr std::string_view kFoldersPageName = "\u00AB!folders.html\u00BB ";
constexpr TextPair kGeneratedWith = {"has been generated: ", "wurde erstellt: "};
// Ends in "as " or "da " because folders_completion_text appends one of the two reasons that
// follow.
constexpr TextPair kNoFoldersPage = {"has not been written (any old one stays as it was), as ",
                                     "wurde nicht geschrieben (eine vorhandene bleibt, wie sie war), da "};
constexpr TextPair kNoPageWritten = {"no gallery page could be written.",
                                     "keine Galerieseite geschrieben werden konnte."};
constexpr TextPair kStoppedBeforeAPage = {"the run was stopped before the first gallery page.",
                                          "der Lauf vor der ersten Galerieseite abgebrochen wurde."};
// Each singular and plural pair is chosen by a count equal to 1, so zero takes the plural, as in
// "0 pictures.".
constexpr TextPair kPage = {" gallery page, ", " Galerieseite, "};
constexpr TextPair kPages = {" gallery pages, ", " Galerieseiten, "};
constexpr TextPair kPicture = {" picture.", " Bild."};
constexpr TextPair kPicturesCount = {" pictures.", " Bilder."};
constexpr TextPair kStoppedAfter = {"\n\nStopped: ", "\n\nAbgebrochen: "};
constexpr TextPair kFoldersDone = {" folders done, the rest not visited.",
                                   " Ordner erledigt, die \u00FCbrigen nicht besucht."};
constexpr TextPair kFoldersFailed = {" folders failed:\n", " Ordner fehlgeschlagen:\n"};
constexpr TextPair kFolderFailed = {" folder failed:\n", " Ordner fehlgeschlagen:\n"};
constexpr TextPair kAndMore = {"\u2026 and ", "\u2026 und "};
constexpr TextPair kMore = {" more.\n", " weitere.\n"};
// Begins with one line end; folders_completion_text adds another before it, which makes a blank
// line.
constexpr TextPair kClosesItself = {"\n[This dialog will close automatically]",
                                    "\n[Dieser Dialog schlie\u00DFt automatisch]"};
constexpr TextPair kNotReadInLine = {" could not be read: ", " konnte nicht gelesen werden: "};
constexpr TextPair kNotWrittenInLine = {"could not be written: ", "konnte nicht geschrieben werden: "};

// Concatenates the parts in order with nothing between them. Views of temporaries such as
// std::to_string results stay valid because they live until the end of the calling expression.
std::string join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const auto part : parts) text.append(part);
  return text;
}

// The product line, the copyright line, a rule as long as the product line, and an empty line.
std::string banner() {
  std::string product_line = join({kProductTitle, " v", kVersion});
  const std::string rule(product_line.size(), '-');
  return join({product_line, "\n\u00A9 ", kCopyrightYear, ", ", kCopyrightHolder, "\n", rule, "\n\n"});
}

// Built on the first call and kept for the rest of the run, so every notice starts with the same
// banner without rebuilding it.
const std::string& notice_banner() {
  static const std::string text = banner();
  return text;
}

}  // namespace

std::string completion_text(bool german, std::string_view target_folder) {
  return join({notice_banner(), target_folder, kPageName, kGenerated.pick(german)});
}

std::string no_pictures_text(bool german, bool tell_how_to_name_a_folder) {
  return join({notice_banner(), kNoPictures.pick(german), tell_how_to_name_a_folder ? kNameAFolder.pick(german) : ""});
}

std::string write_error_text(bool german, std::string_view target_folder, std::string_view reason) {
  return join({notice_banner(), target_folder, kPageName, kNotWritten.pick(german), reason});
}

std::string not_flushed_text(bool german, std::string_view target_folder, std::string_view reason) {
  return join(
      {notice_banner(), target_folder, kPageName, kNotFlushed.pick(german), "\n\n", reason, kPowerCut.pick(german)});
}

// The end of every notice of a tree's run: where the run was stopped and which folders failed.
void append_stop_and_failures(std::string& text, bool german, const TreeOutcome& outcome) {
  // stopped_after may be 0, which still prints "Stopped: 0 folders done, …"; only nullopt leaves
  // the stop out.
  if (outcome.stopped_after)
    text.append(join({kStoppedAfter.pick(german), std::to_string(*outcome.stopped_after), kFoldersDone.pick(german)}));
  // Without failures nothing ending in a line end was appended, so returning here keeps the
  // pop_back below from cutting the stop text.
  if (outcome.failures.empty()) return;
  text.append(join({"\n\n", std::to_string(outcome.failures.size()),
                    (outcome.failures.size() == 1 ? kFolderFailed : kFoldersFailed).pick(german)}));
  // failures_shown is clamped to the list. With 5 failures and failures_shown 3, three lines are
  // copied and "… and 2 more." follows; with failures_shown 0, only that count is written.
  const size_t shown = std::min(outcome.failures_shown, outcome.failures.size());
  for (const std::string& line : outcome.failures.first(shown)) text.append(line);
  if (shown < outcome.failures.size())
    text.append(join({kAndMore.pick(german), std::to_string(outcome.failures.size() - shown), kMore.pick(german)}));
  // Relies on the last piece ending in '\n': kMore does, and so does each line built by
  // folder_failure_line.
  text.pop_back();  // the last line end: a notice ends with its text
}

std::string folders_completion_text(bool german, std::string_view top_folder, const TreeOutcome& outcome) {
  std::string text = join({notice_banner(), top_folder, kFoldersPageName});
  // An empty failure list makes the stop the reason given; any failure makes the failed pages the
  // reason.
  if (outcome.pages == 0) {
    // Failures or a stop left no gallery page for a folders' page to lead to; the notice says which.
    text.append(join(
        {kNoFoldersPage.pick(german), (outcome.failures.empty() ? kStoppedBeforeAPage : kNoPageWritten).pick(german)}));
  } else {
    const std::string pages = std::to_string(outcome.pages), pictures = std::to_string(outcome.pictures);
    // For 3 pages and 1 picture this gives "has been generated: 3 gallery pages, 1 picture."
    text.append(join({kGeneratedWith.pick(german), pages, (outcome.pages == 1 ? kPage : kPages).pick(german), pictures,
                      (outcome.pictures == 1 ? kPicture : kPicturesCount).pick(german)}));
  }
  // An empty reason means the folder was flushed; any text at all marks it as not flushed.
  const bool flushed = outcome.folders_page_not_flushed.empty();
  if (!flushed)
    text.append(join({"\n\n", kFoldersPageName, kNotFlushed.pick(german), "\n\n", outcome.folders_page_not_flushed,
                      kPowerCut.pick(german)}));
  append_stop_and_failures(text, german, outcome);
  // The closing hint needs no failures and a flushed folder. A stop alone does not prevent it, and
  // with pages 0 and no failures it is added too.
  if (outcome.failures.empty() && flushed) text.append("\n").append(kClosesItself.pick(german));
  return text;
}

std::string folders_page_error_text(bool german, std::string_view top_folder, std::string_view reason,
                                    const TreeOutcome& outcome) {
  std::string text = join({notice_banner(), top_folder, kFoldersPageName, kNotWritten.pick(german), reason});
  append_stop_and_failures(text, german, outcome);
  return text;
}

std::string folder_failure_line(bool german, std::string_view folder, FolderFailure failure, std::string_view reason) {
  // find gives npos for a one-line reason, and substr(0, npos) keeps it whole; "denied\nmore"
  // becomes "denied".
  const std::string_view first_line = reason.substr(0, reason.find('\n'));
  switch (failure) {
    case FolderFailure::not_read:
      return join({kFolder.pick(german), folder, kNotReadInLine.pick(german), first_line, "\n"});
    case FolderFailure::not_written:
      return join({folder, kPageName, kNotWrittenInLine.pick(german), first_line, "\n"});
    case FolderFailure::not_flushed:
      // Leaves the switch for the return below, which any other value of failure reaches as well.
      break;
  }
  return join({folder, kPageName, kNotFlushed.pick(german), " ", first_line, "\n"});
}

std::string read_error_text(bool german, std::string_view folder, std::string_view reason) {
  return join({notice_banner(), kFolder.pick(german), folder, kNotRead.pick(german), reason});
}

}  // namespace tavo
