// An English and a German text, of which the user's language picks one.
#pragma once

#include <string_view>

namespace tavo {

struct TextPair {
  std::string_view english;
  std::string_view german;
  constexpr std::string_view pick(bool german_user) const { return german_user ? german : english; }
};

}  // namespace tavo
