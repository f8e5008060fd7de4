// The texts of the notices that end a run. Lines are separated by LF.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

inline constexpr std::string_view kNoticeCaption = "Tavo - HTML Image Viewer";

// Product line, credit line and rule, then an empty line; every notice begins with it.
std::string_view notice_banner();
std::string completion_text(bool german, std::string_view target_folder);
std::string no_pictures_text(bool german);
std::string write_error_text(bool german, std::string_view target_folder, std::string_view reason);

}  // namespace tavo
