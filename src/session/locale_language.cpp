// Whether the POSIX locale variables ask for German texts.
#include "session/locale_language.h"

namespace tavo {

bool locale_is_german(std::string_view lc_all, std::string_view lc_messages, std::string_view lang) {
  for (const std::string_view locale : {lc_all, lc_messages, lang}) {
    if (locale.empty()) continue;
    return locale.substr(0, 2) == "de" &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  }
  return false;
}

}  // namespace tavo
