// The whole gallery page: byte-order mark, head, viewer script, body with one entry per picture.
#include "page/gallery_page.h"

#include "page/body.h"
#include "page/head.h"
#include "page/picture_entry.h"
#include "page/viewer_script.h"

namespace tavo {

void write_gallery_page(LineWriter& out, const PictureListing& pictures, bool german,
                        const std::function<LocalTime()>& clock) {
  out.bytes("\xEF\xBB\xBF");
  write_page_head(out, german, clock());
  write_viewer_script(out, german);
  write_body_head(out, german);
  for (size_t i = 0; i < pictures.size(); ++i) {
    // The names lie in the order the folder listed them, so page order visits them at random; in a
    // folder of a million, waiting for each to come from memory took a fifth of the run.
    if (i + 8 < pictures.size()) __builtin_prefetch(pictures.name(i + 8).data());
    write_picture_entry(out, pictures.name(i));
  }
  write_footer(out, german, clock());
}

}  // namespace tavo
