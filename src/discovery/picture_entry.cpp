// The lines that show one picture on the page: a figure with the image and its caption.
#include "discovery/picture_entry.h"

#include "discovery/html_text.h"
#include "discovery/name_encoding.h"

namespace tavo {

// The entry is built in the writer's buffer and only the last line may flush it, so the
// caption can copy the display name that the alt text has just put there.
void write_picture_entry(LineWriter& out, std::string_view name) {
  std::string& text = out.pending();
  text.append("<figure>\r\n  <img class=\"bild zoom\" loading=\"lazy\" src=\"");
  append_source_address(text, name);
  text.append("\" alt=\"");
  const size_t display_at = text.size();
  std::string display;
  append_display_name(display, name);
  append_html_text(text, display);
  const size_t display_size = text.size() - display_at;
  text.append("\">\r\n  <figcaption>");
  text.append(text, display_at, display_size);
  text.append("</figcaption>\r\n</figure>\r\n");
  out.line("");
}

}  // namespace tavo
