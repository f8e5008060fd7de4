// The order a folder's page takes: the one the user asked for, or else the one its page already has.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavo {

// as_before: neither --by-date nor --by-name was given.
enum class PageOrder { as_before, by_name, by_date };

// How far into the old page its order is looked for.
inline constexpr size_t kOrderMarkerSearchBytes = 4096;

// Whether the gallery page in the folder (which ends with its separator) is made by date: when asked
// so, and without either order asked, when the folder's page was made by date, so that a later run
// without the option (the folder's plain Explorer verb or desktop entry) keeps the timeline. The
// old page tells this by its marker within its first kOrderMarkerSearchBytes; a page that is missing
// or cannot be read counts as one by name.
bool page_goes_by_date(Platform& platform, PageOrder order, const std::string& folder);

}  // namespace tavo
