// The lines that show one of a phone's files on the page: a HEIC or HEIF photo, a video, or a Live
// Photo, each a figure like a picture's, whose image carries the addresses the media script needs.
#include "page/media_entry.h"

#include <string>

#include "discovery/name_encoding.h"
#include "discovery/thumbnail_names.h"
#include "page/html_text.h"

namespace tavo {

namespace {

void append_address_attribute(std::string& text, std::string_view attribute, std::string_view name) {
  text.append("\" ").append(attribute).append("=\"");
  append_source_address(text, name);
}

}  // namespace

// The image shows what a browser can show of the file: a HEIC's or a video's stand-in thumbnail, or a
// Live Photo's picture, which the viewer script then points at its thumbnail as it does any
// picture's. data-original names the file itself (for the path that Shift+Enter copies, and for the
// link where a browser cannot show it), data-display a HEIC's display copy, data-video the video that
// the zoom layer plays, and data-clip a Live Photo's clip. Every address is encoded as a picture's
// source is, so none needs escaping in the attribute. The badge comes after the caption, which the
// search and the suggestion list find as the figure's second child.
void write_media_entry(LineWriter& out, const GalleryFile& file) {
  out.lines_in_place([&file](std::string& text) {
    const bool stand_in = file.kind != MediaKind::picture;
    text.append("<figure>\r\n  <img class=\"bild zoom\" loading=\"lazy\" src=\"");
    if (stand_in)
      append_source_address(text, stand_in_thumbnail_name(file.name));
    else
      append_source_address(text, file.name);
    if (stand_in) append_address_attribute(text, "data-original", file.name);
    if (file.kind == MediaKind::heif_photo)
      append_address_attribute(text, "data-display", display_copy_name(file.name));
    if (file.kind == MediaKind::video) append_address_attribute(text, "data-video", file.name);
    if (!file.clip.empty()) append_address_attribute(text, "data-clip", file.clip);
    text.append("\" alt=\"");
    append_shown_name(text, file.name);
    text.append("\">\r\n  <figcaption>");
    append_shown_name(text, file.name);
    text.append("</figcaption>\r\n");
    if (file.kind == MediaKind::video)
      text.append("  <span class=\"badge\">&#x25B6;&#xFE0E;</span>\r\n");
    else if (!file.clip.empty())
      text.append("  <span class=\"badge\">LIVE</span>\r\n");
    text.append("</figure>\r\n");
  });
  out.line("");  // the blank line between entries
}

}  // namespace tavo
