// Small operations on path text shared by the platforms.
#include "text/paths.h"

namespace tavo {

std::string_view directory_part(std::string_view path, char separator) {
  const size_t last = path.rfind(separator);
  if (last == std::string_view::npos || last == 0) return path;
  return path.substr(0, last);
}

std::string with_trailing_separator(std::string_view folder, char separator) {
  std::string text(folder);
  if (text.empty() || text.back() != separator) text.push_back(separator);
  return text;
}

}  // namespace tavo
