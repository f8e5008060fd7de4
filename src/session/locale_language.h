// Whether the POSIX locale variables ask for German texts.
#pragma once

#include <string_view>

namespace tavo {

// The values of LC_ALL, LC_MESSAGES and LANG, empty where unset. The first that is not empty
// decides, as the C library picks the language of messages: German for "de" alone or followed by
// '_', '.' or '@' (de_DE.UTF-8, de_AT, de@euro), never for another language that starts with "de".
bool locale_is_german(std::string_view lc_all, std::string_view lc_messages, std::string_view lang);

}  // namespace tavo
