// What the thumbnail run tells the user: progress, failures and the closing summary.
#include "thumbs/thumbnail_texts.h"

#include <algorithm>
#include <cstdio>

#include "text/identity.h"
#include "text/text_pair.h"

namespace tavo {

namespace {

// For example, 7 of 20 done fills 7 * 30 / 20 = 10 places with '#', leaving 20 as '.'.
constexpr size_t kBarWidth = 30;
// As many failure lines as a box shows on a small screen; a box taller than the screen hides its button.
constexpr size_t kFailuresInABox = 20;

constexpr TextPair kCannotRead = {"cannot make a thumbnail of ", "kein Thumbnail für "};
constexpr TextPair kMade = {" made, ", " erstellt, "};
constexpr TextPair kUpToDate = {" up to date, ", " aktuell, "};
constexpr TextPair kFailed = {" failed", " fehlgeschlagen"};
constexpr TextPair kStopped = {" not made: stopped", " nicht erstellt: abgebrochen"};
// The count of failures not shown goes between these two texts, e.g. "… and 5 more: run …".
constexpr TextPair kAnd = {"\u2026 and ", "\u2026 und "};
constexpr TextPair kMoreHowToSeeAll = {
    " more: run Tavo.exe --thumbnails FOLDER in a command prompt to see them all.",
    " weitere: Tavo.exe --thumbnails ORDNER in der Eingabeaufforderung zeigt sie alle."};
constexpr TextPair kKept = {"kept: larger than a thumbnail", "behalten: größer als ein Thumbnail"};
constexpr TextPair kKeptDisplayCopy = {"kept: not a display copy of its photo",
                                       "behalten: keine Anzeigekopie seines Fotos"};
// What to install where a decoder was missing, by MissingDecoder (none has no line). On Windows the
// names are those the Microsoft Store and Windows' settings show in each language.
constexpr TextPair kWindowsInstall[] = {
    {"", ""},
    {"HEIC and HEIF photos need the \"HEIF Image Extensions\": install them from the Microsoft Store, "
     "then make the thumbnails again.",
     "HEIC- und HEIF-Fotos brauchen die \u201eHEIF-Bilderweiterungen\u201c: aus dem Microsoft Store "
     "installieren, dann die Thumbnails erneut erstellen."},
    {"Photos and videos in HEVC need the \"HEVC Video Extensions\": install them from the Microsoft Store, "
     "then make the thumbnails again.",
     "Fotos und Videos in HEVC brauchen die \u201eHEVC-Videoerweiterungen\u201c: aus dem Microsoft Store "
     "installieren, dann die Thumbnails erneut erstellen."},
    {"Videos need Windows' media features, which an N edition lacks: install the \"Media Feature Pack\" "
     "(Settings, Apps, Optional features), then make the thumbnails again.",
     "Videos brauchen die Medienfunktionen von Windows, die einer N-Edition fehlen: das \u201eMedia Feature "
     "Pack\u201c installieren (Einstellungen, Apps, Optionale Features), dann die Thumbnails erneut erstellen."},
};
// The Linux program's decoders are FFmpeg's libraries and libvips with libheif, which brings its own
// HEVC decoder, so a photo never lacks one; a video's lack is the system's FFmpeg: missing, or built
// without the clip's decoder.
constexpr TextPair kSharedLibrariesInstall[] = {
    {"", ""},
    {"", ""},
    {"Videos in HEVC need FFmpeg's HEVC decoder, which this system's libavcodec lacks: install a libavcodec "
     "that has it from the system's packages, then make the thumbnails again.",
     "Videos in HEVC brauchen den HEVC-Decoder von FFmpeg, der der libavcodec dieses Systems fehlt: eine "
     "libavcodec mit ihm aus den Paketen des Systems installieren, dann die Thumbnails erneut erstellen."},
    {"Videos need FFmpeg's libraries (libavformat, libavcodec, libswscale) with a decoder for their codec: "
     "install them from the system's packages, then make the thumbnails again.",
     "Videos brauchen die Bibliotheken von FFmpeg (libavformat, libavcodec, libswscale) mit einem Decoder "
     "für ihren Codec: aus den Paketen des Systems installieren, dann die Thumbnails erneut erstellen."},
};
constexpr TextPair kWindowTitle = {"Thumbnails - ", "Thumbnails werden erstellt - "};
constexpr TextPair kDatesWindowTitle = {"Reading the dates taken - ", "Aufnahmedaten werden gelesen - "};
constexpr TextPair kOf = {" of ", " von "};
constexpr TextPair kPictures = {" pictures", " Bildern"};

// The first line of a reason: libraries tend to add lines of detail that would break the bar.
std::string_view first_line(std::string_view text) {
  // When there is no line end, find gives npos, and substr(0, npos) returns the whole text.
  const size_t end = text.find('\n');
  return text.substr(0, end);
}

}  // namespace

// The leading \r returns to the start of the line, and the closing ESC [K erases what a longer
// earlier bar left behind, so the bar redraws in place. For example, done 45, total 90 and seconds
// 3 give 15 '#' and "45/90  15.0/s".
std::string progress_bar(size_t done, size_t total, double seconds, std::string_view folder, std::string_view what) {
  // A total of 0 draws a full bar instead of dividing by zero.
  const size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
  std::string line = "\r";
  line.append(what).append(" [");
  line.append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  line.append(std::to_string(done)).append("/").append(std::to_string(total));
  // The rate is left out while no time has passed, which also avoids dividing by zero.
  if (seconds > 0) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "  %.1f/s", static_cast<double>(done) / seconds);
    line.append(rate);
  }
  if (!folder.empty()) line.append("  ").append(folder);
  return line.append("\x1b[K");
}

// This form suits output that is not a terminal: one finished line per thumbnail, with no \r and
// no escape sequence.
std::string progress_line(size_t done, size_t total, std::string_view thumbnail) {
  std::string line = "Thumbnail ";
  line.append(std::to_string(done)).append("/").append(std::to_string(total)).append(": ");
  return line.append(thumbnail).append("\n");
}

// The text ends in a line end, so failures_box_text can join these lines without a separator.
std::string failure_line(bool german, std::string_view picture, std::string_view reason) {
  std::string line = "tavo: ";
  line.append(kCannotRead.pick(german)).append(picture).append(": ").append(first_line(reason));
  return line.append("\n");
}

// For example, 3 made, 10 up to date and 1 failed give "Thumbnails: 3 made, 10 up to date, 1
// failed." The stopped part appears only when something was stopped.
std::string summary_line(bool german, DecoderSource decoders, const ThumbnailCounts& counts) {
  std::string line = "Thumbnails: ";
  line.append(std::to_string(counts.made)).append(kMade.pick(german));
  line.append(std::to_string(counts.up_to_date)).append(kUpToDate.pick(german));
  line.append(std::to_string(counts.failed)).append(kFailed.pick(german));
  if (counts.stopped > 0) line.append(", ").append(std::to_string(counts.stopped)).append(kStopped.pick(german));
  line.append(".");
  // Both arrays are indexed by MissingDecoder's value, so their order must follow that enum. An
  // empty entry (none, and HEIF on shared libraries) adds no line even when that decoder was
  // lacking.
  const TextPair* install = decoders == DecoderSource::windows ? kWindowsInstall : kSharedLibrariesInstall;
  for (const MissingDecoder decoder : {MissingDecoder::heif, MissingDecoder::hevc, MissingDecoder::video}) {
    const std::string_view advice = install[static_cast<size_t>(decoder)].pick(german);
    // Each advice goes on its own line below the counts.
    if (counts.lacks(decoder) && !advice.empty()) line.append("\n").append(advice);
  }
  return line;
}

std::string failures_box_text(bool german, std::string_view summary, std::span<const std::string> failures) {
  std::string text(summary);
  text.append("\n\n");
  // For example, 25 failures show 20 lines and then "… and 5 more: …".
  const size_t shown = std::min(failures.size(), kFailuresInABox);
  for (const std::string& line : failures.first(shown)) text.append(line);
  if (shown < failures.size())
    text.append(kAnd.pick(german))
        .append(std::to_string(failures.size() - shown))
        .append(kMoreHowToSeeAll.pick(german));
  return text;
}

std::string_view kept_reason(bool german) { return kKept.pick(german); }

std::string_view kept_display_copy_reason(bool german) { return kKeptDisplayCopy.pick(german); }

// kProductTitle is appended after the localized prefix, in both languages.
std::string progress_window_title(bool german) { return std::string(kWindowTitle.pick(german)).append(kProductTitle); }

// For example, 12 and 80 in English give "12 of 80 pictures".
std::string progress_window_line(bool german, size_t done, size_t total) {
  std::string line = std::to_string(done);
  return line.append(kOf.pick(german)).append(std::to_string(total)).append(kPictures.pick(german));
}

std::string dates_window_title(bool german) {
  return std::string(kDatesWindowTitle.pick(german)).append(kProductTitle);
}

}  // namespace tavo
