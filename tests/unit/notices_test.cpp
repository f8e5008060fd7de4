// The texts the notices and the folder dialog show, in both languages, byte for byte.
#include "notify/notices.h"

#include <gtest/gtest.h>

#include "folders/dialog_title.h"

namespace tavo {
namespace {

// Spelled out in bytes, so that a wrong character encoding in the sources shows as a failure.
constexpr std::string_view kBanner =
    "Tavo - HTML Image Viewer v1.0.0.2\n"
    "\xC2\xA9 2026, Tavo contributors\n"
    "---------------------------------\n"
    "\n";

// Each case pairs what a text function returns with the exact bytes expected; the first argument
// picks the language, false for English and true for German, and every whole-notice text starts
// with the shared banner, while folder_failure_line and the dialog titles have none.
TEST(Notices, TextsInBothLanguages) {
  // The banner is copied into a std::string because a std::string_view has no operator+, and each
  // expected text is built by appending string literals to it.
  const std::string banner(kBanner);
  // Runs over a tree that wrote no gallery page: every folder failed, or the run was stopped first.
  const std::string failure = "The folder /srv/Fotos/a/ could not be read.\n";
  // Both outcomes start from their defaults, so each case sets only the fields that matter for it.
  TreeOutcome no_page_all_failed;
  // The failures field holds a pointer to the local string failure and a count of one; failure is
  // declared earlier and lives until the test ends, so the outcome never refers to a string that
  // is gone.
  no_page_all_failed.failures = {&failure, 1};
  // A limit of 20 against a single failure leaves nothing to cut, so the expected texts give "1
  // folder failed" followed by that one line in full.
  no_page_all_failed.failures_shown = 20;
  TreeOutcome no_page_stopped;
  // Three folders done and no failures: the expected texts report the stop with that count, and,
  // unlike the all-failed outcome, they end with the line saying the dialog closes by itself.
  no_page_stopped.stopped_after = 3;
  // Both fields are std::string, so the dialog titles, which pick() returns in a form that is
  // copied into a std::string, compare the same way as the notice texts.
  struct Case {
    std::string text, expected;
  };
  // Every function is called while the array is built, before any comparison runs, so an exception
  // from one of them stops the whole test, not just its own case.
  const Case cases[] = {
      {completion_text(false, "C:\\Pics\\"),
       banner +
           "C:\\Pics\\\xC2\xAB!pictures.html\xC2\xBB has been generated.\n\n[This dialog will close automatically]"},
      {completion_text(true, "C:\\Pics\\"),
       banner + "C:\\Pics\\\xC2\xAB!pictures.html\xC2\xBB wurde erstellt.\n\n[Dieser Dialog schlie\xC3\x9F"
                "t automatisch]"},
      {no_pictures_text(false, false), banner + "No pictures found."},
      {no_pictures_text(true, false), banner + "Keine Bilder gefunden."},
      {no_pictures_text(false, true), banner + "No pictures found.\n\nName the folder of pictures: tavo FOLDER"},
      {no_pictures_text(true, true), banner + "Keine Bilder gefunden.\n\nDen Bilderordner angeben: tavo ORDNER"},
      {write_error_text(false, "D:\\", "Access denied."),
       banner + "D:\\\xC2\xAB!pictures.html\xC2\xBB could not be written:\n\nAccess denied."},
      {write_error_text(true, "D:\\", "Zugriff verweigert"),
       banner + "D:\\\xC2\xAB!pictures.html\xC2\xBB konnte nicht geschrieben werden:\n\nZugriff verweigert"},
      {not_flushed_text(false, "/srv/Fotos/", "Input/output error"),
       banner + "/srv/Fotos/\xC2\xAB!pictures.html\xC2\xBB has been written, but the folder could not be flushed to "
                "the disk:\n\nInput/output error\n\nUntil the system writes the folder out, a power cut may bring "
                "back the old page."},
      {not_flushed_text(true, "/srv/Fotos/", "Eingabe-/Ausgabefehler"),
       banner + "/srv/Fotos/\xC2\xAB!pictures.html\xC2\xBB wurde geschrieben, aber der Ordner konnte nicht auf den "
                "Datentr\xC3\xA4ger geschrieben werden:\n\nEingabe-/Ausgabefehler\n\nBis das System den Ordner "
                "schreibt, kann ein Stromausfall die alte Seite zur\xC3\xBC"
                "ckbringen."},
      {folder_failure_line(false, "/srv/Fotos/2024/", FolderFailure::not_flushed, "Input/output error\nmore"),
       "/srv/Fotos/2024/\xC2\xAB!pictures.html\xC2\xBB has been written, but the folder could not be flushed to the "
       "disk: Input/output error\n"},
      {folder_failure_line(true, "/srv/Fotos/2024/", FolderFailure::not_flushed, "Eingabe-/Ausgabefehler"),
       "/srv/Fotos/2024/\xC2\xAB!pictures.html\xC2\xBB wurde geschrieben, aber der Ordner konnte nicht auf den "
       "Datentr\xC3\xA4ger geschrieben werden: Eingabe-/Ausgabefehler\n"},
      {folders_completion_text(false, "/srv/Fotos/", no_page_all_failed),
       banner + "/srv/Fotos/\xC2\xAB!folders.html\xC2\xBB has not been written (any old one stays as it was), as no "
                "gallery page could be written.\n\n1 folder failed:\nThe folder /srv/Fotos/a/ could not be read."},
      {folders_completion_text(true, "/srv/Fotos/", no_page_all_failed),
       banner + "/srv/Fotos/\xC2\xAB!folders.html\xC2\xBB wurde nicht geschrieben (eine vorhandene bleibt, wie sie "
                "war), da keine Galerieseite geschrieben werden konnte.\n\n1 Ordner fehlgeschlagen:\nThe folder "
                "/srv/Fotos/a/ could not be read."},
      {folders_completion_text(false, "/srv/Fotos/", no_page_stopped),
       banner + "/srv/Fotos/\xC2\xAB!folders.html\xC2\xBB has not been written (any old one stays as it was), as the "
                "run was stopped before the first gallery page.\n\nStopped: 3 folders done, the rest not visited.\n"
                "\n[This dialog will close automatically]"},
      {folders_completion_text(true, "/srv/Fotos/", no_page_stopped),
       banner + "/srv/Fotos/\xC2\xAB!folders.html\xC2\xBB wurde nicht geschrieben (eine vorhandene bleibt, wie sie "
                "war), da der Lauf vor der ersten Galerieseite abgebrochen wurde.\n\nAbgebrochen: 3 Ordner erledigt, "
                "die \xC3\xBC"
                "brigen nicht besucht.\n\n[Dieser Dialog schlie\xC3\x9Ft automatisch]"},
      {folders_page_error_text(true, "/srv/Fotos/", "Datentr\xC3\xA4ger voll", no_page_all_failed),
       banner + "/srv/Fotos/\xC2\xAB!folders.html\xC2\xBB konnte nicht geschrieben werden:\n\nDatentr\xC3\xA4ger "
                "voll\n\n1 Ordner fehlgeschlagen:\nThe folder /srv/Fotos/a/ could not be read."},
      {read_error_text(false, "/srv/Fotos/", "Input/output error"),
       banner + "The folder /srv/Fotos/ could not be read:\n\nInput/output error"},
      {read_error_text(true, "/srv/Fotos/", "Eingabe-/Ausgabefehler"),
       banner + "Der Ordner /srv/Fotos/ konnte nicht gelesen werden:\n\nEingabe-/Ausgabefehler"},
      {std::string(kFolderDialogTitle.pick(false)),
       "\xE2\x80\x93= Tavo (HTML Image Viewer) =\xE2\x80\x93\nSelect the source folder (SVG, JPG, PNG, GIF, WEBP):"},
      {std::string(kFolderDialogTitle.pick(true)),
       "\xE2\x80\x93= Tavo (HTML Image Viewer) =\xE2\x80\x93\nQuellordner (SVG, JPG, PNG, GIF, WEBP) "
       "ausw\xC3\xA4hlen:"},
  };
  // The comparison carries no message naming the case, so on a failure the two strings that gtest
  // prints are what show which text differs.
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Notices, TheFolderKeepsEveryCharacterOfItsPath) {
  // The folder goes into the text unchanged, whatever the system's code page could show.
  const std::string folder = "C:\\\xE6\x9D\xB1\xE4\xBA\xAC \xCE\xA9\\";  // 東京 Ω
  // Only the English completion text is checked, since the folder goes into it the same way in
  // either language.
  const std::string text = completion_text(false, folder);
  // The searched text starts with a line break, so it matches only if the folder begins its own
  // line right after the banner's empty line; it goes on to the end of the sentence, so a single
  // byte added, dropped or converted on either side of the path makes it fail.
  EXPECT_NE(text.find("\n" + folder + "\xC2\xAB!pictures.html\xC2\xBB has been generated.\n"), std::string::npos);
}

}  // namespace
}  // namespace tavo
