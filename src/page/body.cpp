// The body of the gallery page around the picture entries: zoom layer, heading, search, footer.
#include "page/body.h"

#include "page/page_title.h"
#include "page/stamps.h"
#include "text/identity.h"
#include "text/line_template.h"
#include "text/text_pair.h"

namespace tavo {

namespace {

constexpr TextPair kSearch = {"Search", "Suchen"};
constexpr TextPair kCreated = {"Created", "Erstellt"};

// Opens with </head><body>, so it must follow the page's head. The onclick handlers it names must
// exist in the page's script, and {{Images}} and {{Search}} are filled by write_body_head.
constexpr std::string_view kBodyHeadLines[] = {
    R"~(</head><body>)~",
    "",
    R"~(<div id="zoom"> <!--  Divider für Bilder-Zoom -->)~",
    R"~(  <a class="zu" onclick="zeig_zu()" title="Close / Schließen&#10;&#10;[Esc]">&#x2573;</a>)~",
    R"~(  <a class="zLinks" id="zLinks" onclick="zoomLinks()" title="&larr;">&#x3008;</a>)~",
    R"~(  <a class="zRechts" id="zRechts" onclick="zoomRechts()" title="&rarr;">&#x3009;</a>)~",
    R"~(  <div id="zoom_innen" onclick="zeig_zu()"></div>)~",
    R"~(</div>)~",
    "",
    R"~(<h1><span class=icon></span> <span id=menge></span> {{Images}}</h1>)~",
    "",
    R"~(<div id="searchDiv">)~",
    R"~(  <form id="searchForm"><input id="search" type="search" name="search" list="suchliste" spellcheck="false" placeholder="{{Search}} &hellip;">)~",
    R"~(  <button type="submit" onClick="findString('search');return false;"> &#x1F50D; </button></form>)~",
    "",
    R"~(<datalist id=suchliste tabindex="0"></datalist>)~",
    R"~(</div>)~",
    "",
};

// Closes body and html, so the footer is the last thing written to the page.
constexpr std::string_view kFooterLines[] = {
    R"~(<div class=copyright>)~",
    R"~(  {{Created}}: {{stamp}}<br>)~",
    R"~(  &copy; {{year}}, {{holder}})~",
    R"~(</div>)~",
    "",
    "",
    R"~(</body></html>)~",
};

}  // namespace

void write_body_head(LineWriter& out, bool german) {
  // The slot names must match the placeholders of kBodyHeadLines letter for letter.
  const Slot slots[] = {{"Images", kImages.pick(german)}, {"Search", kSearch.pick(german)}};
  write_lines(out, kBodyHeadLines, slots);
}

void write_footer(LineWriter& out, bool german, const LocalTime& now) {
  // Kept in a named local so that it lives until write_lines has run.
  const std::string stamp = date_time_stamp(now);
  // year and holder are the same values the notices' banner uses, and stamp comes from now.
  const Slot slots[] = {
      {"Created", kCreated.pick(german)}, {"stamp", stamp}, {"year", kCopyrightYear}, {"holder", kCopyrightHolder}};
  write_lines(out, kFooterLines, slots);
}

}  // namespace tavo
