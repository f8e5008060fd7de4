// The head of the gallery page: meta data, icon, title and the whole style sheet.
#include "page/head.h"

#include "page/icon.h"
#include "page/icon_rule.h"
#include "page/page_title.h"
#include "page/stamps.h"
#include "text/identity.h"
#include "text/line_template.h"

namespace tavo {

namespace {

// The page's start up to its own meta data, whose {{title}}, {{version}}, {{year}}, {{holder}} and
// {{date}} slots write_page_head fills; it stops after the "revised" meta so that the caller's
// extra meta lines can follow it directly.
constexpr std::string_view kHeadLines[] = {
    R"~(<!DOCTYPE html>)~",
    R"~(<html lang="zxx">)~",
    R"~(<head>)~",
    R"~(  <meta charset="utf-8">)~",
    R"~(  <meta name="viewport" content="width=device-width, initial-scale=1.0">)~",
    R"~(  <meta name="theme-color" content="#0090aa">)~",
    R"~(  <meta name="description" content="{{title}} v{{version}}">)~",
    R"~(  <meta name="keywords" content="{{title}}">)~",
    R"~(  <meta name="author" content="© {{year}}, {{holder}}">)~",
    R"~(  <meta name="google" content="notranslate">)~",
    R"~(  <meta name="revised" content="{{date}}">)~",
};

// Opens with the shortcut icon, whose {{icon}} slot takes the whole base64 PNG, and the title,
// whose {{Images}} slot is the one word that depends on the language. It opens the style element
// but does not close it, so that the icon rule written after it lands inside the style sheet.
constexpr std::string_view kHeadLinesAfterMeta[] = {
    "",
    R"~(  <link rel="shortcut icon")~",
    R"~(  href="data:image/png;base64,{{icon}}">)~",
    "",
    R"~(<title>{{Images}}</title>)~",
    "",
    R"~(<style>)~",
    R"~(body{background-color:#aaa;font-family:sans-serif;})~",
    R"~(h1{text-shadow:1px 1px 2px #555;})~",
    R"~(a:link,a:visited{color:#00a;text-decoration:none;})~",
    R"~(a:focus,a:hover,a:active{color:#fff; background-color:#008;})~",
    R"~(*[tabindex]:focus {outline: 2px #0ff solid;})~",
    "",
    R"~(/* Trick: Blinkende Text-Selection => erleichtert visuelle Lokalisierung auf Web-Seite */)~",
    R"~(:root{--color:#ff0;})~",
    R"~(:not(input)::-moz-selection{background:var(--color);})~",
    R"~(:not(input)::selection     {background:var(--color);})~",
    "",
    R"~(#searchDiv{)~",
    R"~(  position    : absolute;)~",
    R"~(  top         : 1.5em;)~",
    R"~(  left        : 16em;)~",
    R"~(  display     : inline-block;)~",
    R"~(  white-space : nowrap;)~",
    R"~(})~",
    R"~(input[type="search"] {)~",
    R"~(  font-size      : 100%;)~",
    R"~(  width          : 15em;)~",
    R"~(  padding        : 3px;)~",
    R"~(  vertical-align : middle;)~",
    R"~(})~",
    R"~(button[type="submit"] {)~",
    R"~(  font-size      : 100%;)~",
    R"~(  vertical-align : middle;)~",
    R"~(})~",
    "",
};

// The rest of the style sheet: the 6em-high thumbnails, the figure cards with their clipped
// captions, the zoom layer with its close and arrow controls, and a narrower layout for screens up
// to 600px. It closes the style element left open by kHeadLinesAfterMeta.
constexpr std::string_view kHeadLinesAfterIcon[] = {
    "",
    R"~(.bild{)~",
    R"~(  height           : 6em;)~",
    R"~(  width            : auto;)~",
    R"~(  padding          : 0;)~",
    R"~(  border           : .05em solid #555;)~",
    R"~(  background-color : #fff;)~",
    R"~(  box-shadow       : .05em .05em .1em #333;)~",
    R"~(})~",
    "",
    R"~(figure{display:inline-table;margin:.5em;})~",
    R"~(figcaption{)~",
    R"~(  text-align     : left;)~",
    R"~(  font-size      : x-small;)~",
    R"~(  max-width      : 100px;)~",
    R"~(  overflow       : hidden;)~",
    R"~(  text-overflow  : ellipsis;)~",
    R"~(})~",
    "",
    R"~(.copyright{font-size:x-small;color:#888;padding-top:1em;})~",
    "",
    R"~(/* ZOOM-FUNKTION FÜR BILDER */)~",
    R"~(img[onClick]{cursor:pointer;})~",
    R"~(.zoom{cursor:pointer;})~",
    R"~(#zoom{)~",
    R"~(  width            : 100%;)~",
    R"~(  height           : 100%;)~",
    R"~(  background-color : rgba(0,0,0,0.85);)~",
    R"~(  position         : absolute;)~",
    R"~(  display          : none;)~",
    R"~(  top              : 0;)~",
    R"~(  right            : 0;)~",
    R"~(  bottom           : 0;)~",
    R"~(  left             : 0;)~",
    R"~(  animation        : einblenden 0.5s ease;)~",
    R"~(  -moz-user-select : none;)~",
    R"~(    user-select    : none;)~",
    R"~(})~",
    R"~(@keyframes einblenden {from{opacity:0;} to{opacity:1;}})~",
    R"~(#zoom #imgPrev{display:block;margin: 0 auto;})~",
    R"~(#zoom #zoom_innen{)~",
    R"~(  height              : 100%;)~",
    R"~(  width               : 100%;)~",
    R"~(  background-position : center center;)~",
    R"~(  background-repeat   : no-repeat;)~",
    R"~(  background-size     : contain;)~",
    R"~(  margin              : 0 auto;)~",
    R"~(})~",
    R"~(#zoom a.zu{)~",
    R"~(  position    : absolute;)~",
    R"~(  right       : 0px;)~",
    R"~(  cursor      : pointer;)~",
    R"~(  float       : right;)~",
    R"~(  text-align  : right;)~",
    R"~(  box-sizing  : border-box;)~",
    R"~(  padding     : .5em .5em;)~",
    R"~(  color       : #ccc;)~",
    R"~(  font-family : sans-serif;)~",
    R"~(  font-size   : 1.4em;)~",
    R"~(  font-style  : normal;)~",
    R"~(  text-shadow : 0 0 .2em #000;)~",
    R"~(})~",
    R"~(#zoom .zLinks{)~",
    R"~(  position      : absolute;)~",
    R"~(  left          : 0;)~",
    R"~(  cursor        : pointer;)~",
    R"~(  float         : left;)~",
    R"~(  color         : #ccc;)~",
    R"~(  margin        : 45vh 0 0 0;)~",
    R"~(  padding-right : 1em;)~",
    R"~(  font-family   : sans-serif;)~",
    R"~(  font-size     : 2em;)~",
    R"~(  text-shadow : 0 0 .2em #000;)~",
    R"~(})~",
    R"~(#zoom .zRechts{)~",
    R"~(  position     : absolute;)~",
    R"~(  right        : 0;)~",
    R"~(  cursor       : pointer;)~",
    R"~(  float        : right;)~",
    R"~(  color        : #ccc;)~",
    R"~(  margin       : 45vh 0 0 0;)~",
    R"~(  padding-left : 1em;)~",
    R"~(  font-family  : sans-serif;)~",
    R"~(  font-size    : 2em;)~",
    R"~(  text-shadow : 0 0 .2em #000;)~",
    R"~(})~",
    R"~(#zoom a.zu:hover,#zoom a.zRechts:hover, #zoom a.zLinks:hover{color:#fff;background-color:transparent;})~",
    "",
    R"~(@media screen and (max-width:600px){)~",
    R"~(  h1{font-size:1.5em; margin-top:0px;})~",
    R"~(  #searchDiv{position:static;display:block;})~",
    R"~(  input[type="search"]{width:12em;})~",
    R"~(})~",
    "",
    R"~(</style>)~",
    "",
};

}  // namespace

// Writes five blocks in a fixed order, and the order matters. The style element opened in
// kHeadLinesAfterMeta stays open across kIconRuleLines and closes only in kHeadLinesAfterIcon, so
// swapping these blocks would push the icon rule outside the CSS.
void write_page_head(LineWriter& out, bool german, const LocalTime& now, std::span<const std::string_view> more_meta) {
  // Formatted once from the time the caller passes; the gallery page reads its clock for this and
  // again for the footer.
  const std::string date = date_stamp(now);
  const Slot slots[] = {{"title", kProductTitle},        {"version", kVersion}, {"year", kCopyrightYear},
                        {"holder", kCopyrightHolder},    {"date", date},        {"icon", kIconPngBase64},
                        {"Images", kImages.pick(german)}};
  // Ends with the "revised" meta, whose date a later run can read near the top of the file.
  write_lines(out, kHeadLines, slots);
  // Written without slots, so the caller's lines appear exactly as given. They sit before the long
  // base64 icon line, which keeps them within the file's first few kilobytes.
  write_lines(out, more_meta);
  write_lines(out, kHeadLinesAfterMeta, slots);
  // The same rule that the folders' page uses; its {{icon}} slot is filled from these slots too.
  write_lines(out, kIconRuleLines, slots);
  // Carries no slots of its own, yet takes the shared array like the other blocks. It finishes the
  // style sheet.
  write_lines(out, kHeadLinesAfterIcon, slots);
}

}  // namespace tavo
