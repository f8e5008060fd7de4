// The lines that show one picture on the page: a figure with the image and its caption.
#include "page/picture_entry.h"

#include "discovery/name_encoding.h"
#include "page/html_text.h"

namespace tavo {

// The entry is built in the writer's buffer, so the caption can copy the display name that the alt
// text has just put there. The display name goes straight into the buffer; only a name with markup
// characters takes the detour through a copy.
void write_picture_entry(LineWriter& out, std::string_view name) {
  out.lines_in_place([name](std::string& text) {
    text.append("<figure>\r\n  <img class=\"bild zoom\" loading=\"lazy\" src=\"");
    append_source_address(text, name);
    text.append("\" alt=\"");
    const size_t display_at = text.size();
    append_shown_name(text, name);
    const size_t display_size = text.size() - display_at;
    text.append("\">\r\n  <figcaption>");
    text.append(text, display_at, display_size);
    text.append("</figcaption>\r\n</figure>\r\n");
  });
  out.line("");  // the blank line between entries
}

}  // namespace tavo
