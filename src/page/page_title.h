// The page's name for what it shows, both its window title and its heading.
#pragma once

#include "text/text_pair.h"

namespace tavo {

inline constexpr TextPair kImages = {"Images", "Bilder"};

}  // namespace tavo
