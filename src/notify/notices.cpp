// The texts of the notices that end a run. Lines are separated by LF.
#include "notify/notices.h"

#include "app/text_pair.h"

namespace tavo {

namespace {

constexpr std::string_view kBanner =
    "Tavo - HTML Image Viewer v1.0.0.2\n"
    "\u00A9 2026, Tavo contributors\n"
    "---------------------------------\n"
    "\n";
constexpr std::string_view kPageName = "\u00AB!pictures.html\u00BB ";
constexpr TextPair kGenerated = {"has been generated.\n\n[This dialog will close automatically]",
                                 "wurde erstellt.\n\n[Dieser Dialog schlie\u00DFt automatisch]"};
constexpr TextPair kNoPictures = {"No pictures found.", "Keine Bilder gefunden."};
constexpr TextPair kNotWritten = {"could not be written:\n\n", "konnte nicht geschrieben werden:\n\n"};

std::string join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const auto part : parts) text.append(part);
  return text;
}

}  // namespace

std::string_view notice_banner() { return kBanner; }

std::string completion_text(bool german, std::string_view target_folder) {
  return join({kBanner, target_folder, kPageName, kGenerated.pick(german)});
}

std::string no_pictures_text(bool german) { return join({kBanner, kNoPictures.pick(german)}); }

std::string write_error_text(bool german, std::string_view target_folder, std::string_view reason) {
  return join({kBanner, target_folder, kPageName, kNotWritten.pick(german), reason});
}

}  // namespace tavo
