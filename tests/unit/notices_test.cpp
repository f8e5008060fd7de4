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

TEST(Notices, TextsInBothLanguages) {
  const std::string banner(kBanner);
  struct Case {
    std::string text, expected;
  };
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
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Notices, TheFolderKeepsEveryCharacterOfItsPath) {
  // The folder goes into the text unchanged, whatever the system's code page could show.
  const std::string folder = "C:\\\xE6\x9D\xB1\xE4\xBA\xAC \xCE\xA9\\";  // 東京 Ω
  const std::string text = completion_text(false, folder);
  EXPECT_NE(text.find("\n" + folder + "\xC2\xAB!pictures.html\xC2\xBB has been generated.\n"), std::string::npos);
}

}  // namespace
}  // namespace tavo
