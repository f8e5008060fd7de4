// The texts of the notices that end a run. Lines are separated by LF.
#include "notify/notices.h"

#include "text/identity.h"
#include "text/text_pair.h"

namespace tavo {

namespace {

constexpr std::string_view kPageName = "\u00AB!pictures.html\u00BB ";
constexpr TextPair kGenerated = {"has been generated.\n\n[This dialog will close automatically]",
                                 "wurde erstellt.\n\n[Dieser Dialog schlie\u00DFt automatisch]"};
constexpr TextPair kNoPictures = {"No pictures found.", "Keine Bilder gefunden."};
constexpr TextPair kNameAFolder = {"\n\nName the folder of pictures: tavo FOLDER",
                                   "\n\nDen Bilderordner angeben: tavo ORDNER"};
constexpr TextPair kNotWritten = {"could not be written:\n\n", "konnte nicht geschrieben werden:\n\n"};
constexpr TextPair kNotFlushed = {
    "has been written, but the folder could not be flushed to the disk:\n\n",
    "wurde geschrieben, aber der Ordner konnte nicht auf den Datentr\u00E4ger geschrieben werden:\n\n"};
constexpr TextPair kPowerCut = {"\n\nUntil the system writes the folder out, a power cut may bring back the old page.",
                                "\n\nBis das System den Ordner schreibt, kann ein Stromausfall die alte Seite "
                                "zur\u00FCckbringen."};
constexpr TextPair kFolder = {"The folder ", "Der Ordner "};
constexpr TextPair kNotRead = {" could not be read:\n\n", " konnte nicht gelesen werden:\n\n"};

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
  return join({notice_banner(), target_folder, kPageName, kNotFlushed.pick(german), reason, kPowerCut.pick(german)});
}

std::string read_error_text(bool german, std::string_view folder, std::string_view reason) {
  return join({notice_banner(), kFolder.pick(german), folder, kNotRead.pick(german), reason});
}

}  // namespace tavo
