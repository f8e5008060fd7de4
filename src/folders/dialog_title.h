// The two-line title of the folder dialog.
#pragma once

#include "text/text_pair.h"

namespace tavo {

inline constexpr TextPair kFolderDialogTitle = {
    "\u2013= Tavo (HTML Image Viewer) =\u2013\nSelect the source folder (SVG, JPG, PNG, GIF, WEBP):",
    "\u2013= Tavo (HTML Image Viewer) =\u2013\nQuellordner (SVG, JPG, PNG, GIF, WEBP) ausw\u00E4hlen:"};

}  // namespace tavo
