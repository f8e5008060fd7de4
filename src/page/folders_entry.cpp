// The pieces of the folders' page that carry names and numbers: one folder's link with its cover,
// a group's heading, and counts with their thousands separators.
#include "page/folders_entry.h"

#include "discovery/name_encoding.h"
#include "discovery/picture_patterns.h"
#include "discovery/thumbnail_names.h"
#include "page/gallery_page.h"
#include "page/html_text.h"
#include "values/civil_date.h"

namespace tavo {

namespace {

// The gallery page's script asks for the thumbnail of every picture but a drawing or an icon, and the
// cover follows the same rule, so that a cover shows what the folder's own page shows.
bool cover_has_thumbnail(std::string_view cover) {
  const size_t dot = cover.rfind('.');
  if (dot == std::string_view::npos) return true;
  std::string extension(cover.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension != "svg" && extension != "ico";
}

// The address of a file in the folder at path, relative to the top: the folder's part.
void append_folder_address(std::string& out, std::string_view path) {
  if (path.empty()) return;
  append_source_address(out, path);
  out.push_back('/');
}

// Months short, as a card's narrow line has room for them.
constexpr TextPair kMonths[] = {
    {"Jan", "Jan."}, {"Feb", "Feb."}, {"Mar", "M\u00e4rz"}, {"Apr", "Apr."}, {"May", "Mai"},  {"Jun", "Juni"},
    {"Jul", "Juli"}, {"Aug", "Aug."}, {"Sep", "Sept."},     {"Oct", "Okt."}, {"Nov", "Nov."}, {"Dec", "Dez."},
};

void append_day(std::string& out, const CivilDate& date, bool with_year, bool german) {
  out.append(std::to_string(date.day)).append(german ? ". " : " ").append(kMonths[date.month - 1].pick(german));
  if (with_year) out.append(" ").append(std::to_string(date.year));
}

}  // namespace

void append_day_span(std::string& out, DaySpan days, bool german) {
  const CivilDate first = civil_from_days(days.first), last = civil_from_days(days.last);
  if (days.first != days.last) {
    append_day(out, first, first.year != last.year, german);
    out.append(" \u2013 ");
  }
  append_day(out, last, true, german);
}

void append_count(std::string& out, size_t count, const CountWords& words, bool german) {
  const std::string digits = std::to_string(count);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(german ? '.' : ',');
    out.push_back(digits[i]);
  }
  out.push_back(' ');
  out.append((count == 1 ? words.one : words.many).pick(german));
}

// The cover is a plain lazy image: the browser loads it once it comes near the window, whatever
// the script does. A missing thumbnail falls back to the picture through the page's script, which
// knows a thumbnail by its class "t".
void write_folder_link(LineWriter& out, std::string_view path, std::string_view name, std::string_view cover,
                       size_t pictures, bool german, std::optional<DaySpan> days) {
  out.lines_in_place([&](std::string& text) {
    text.append("<a class=\"folder\" href=\"");
    append_folder_address(text, path);
    text.append(kGalleryPageName);
    text.append("\">");
    if (cover.empty()) {
      text.append("<span class=\"cover\"></span>");
    } else if (media_kind(cover) != MediaKind::picture) {
      // A HEIC's or a video's cover is its stand-in thumbnail, which no browser can replace by the
      // file itself: where it is missing (a run without thumbnails), the cover is left blank.
      text.append("<img class=\"cover\" loading=\"lazy\" alt=\"\" src=\"");
      append_folder_address(text, path);
      append_source_address(text, stand_in_thumbnail_name(cover));
      text.append("\" onerror=\"this.outerHTML='&lt;span class=cover>&lt;/span>'\">");
    } else {
      const bool thumbnail = cover_has_thumbnail(cover);
      text.append(thumbnail ? "<img class=\"cover t\"" : "<img class=\"cover\"");
      text.append(" loading=\"lazy\" alt=\"\" src=\"");
      append_folder_address(text, path);
      if (thumbnail)
        append_source_address(text, thumbnail_name(cover));
      else
        append_source_address(text, cover);
      text.append("\">");
    }
    text.append("\r\n  <span class=\"name\">");
    append_shown_name(text, name);
    text.append("</span><span class=\"count\">");
    append_count(text, pictures, kPictureWords, german);
    if (days) {
      text.append("</span><span class=\"count\">");
      append_day_span(text, *days, german);
    }
    text.append("</span></a>\r\n");
  });
}

void write_group_start(LineWriter& out, std::string_view folder, std::string_view top_name) {
  out.lines_in_place([&](std::string& text) {
    text.append(folder.empty() ? "<section class=\"top\">\r\n<h2>" : "<section>\r\n<h2>");
    if (folder.empty()) {
      append_shown_name(text, top_name);
    } else {
      for (size_t start = 0;;) {
        const size_t slash = folder.find('/', start);
        append_shown_name(text, folder.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        text.append(" / ");
        start = slash + 1;
      }
    }
    text.append("</h2>\r\n");
  });
}

void write_group_end(LineWriter& out) {
  out.line("</section>");
  out.line("");
}

}  // namespace tavo
