// The head of the folders' page: meta data, icon, title and its style sheet, which takes the gallery
// page's colours and type.
#include "page/folders_head.h"

#include "page/icon.h"
#include "page/icon_rule.h"
#include "page/stamps.h"
#include "text/identity.h"
#include "text/line_template.h"

namespace tavo {

namespace {

// The first part of the head: document start, meta data, icon link, title and the opening of the
// style sheet, which stays open for the parts that follow. The title slot is inserted as given, so
// the caller must escape it.
constexpr std::string_view kFoldersHeadLines[] = {
    R"~(<!DOCTYPE html>)~",
    R"~(<html lang="{{lang}}">)~",
    R"~(<head>)~",
    R"~(  <meta charset="utf-8">)~",
    R"~(  <meta name="viewport" content="width=device-width, initial-scale=1.0">)~",
    R"~(  <meta name="theme-color" content="#0090aa">)~",
    R"~(  <meta name="description" content="{{product}} v{{version}}">)~",
    R"~(  <meta name="author" content="© {{year}}, {{holder}}">)~",
    R"~(  <meta name="google" content="notranslate">)~",
    R"~(  <meta name="revised" content="{{date}}">)~",
    "",
    R"~(  <link rel="shortcut icon")~",
    R"~(  href="data:image/png;base64,{{icon}}">)~",
    "",
    R"~(<title>{{title}}</title>)~",
    "",
    R"~(<style>)~",
    R"~(body{background-color:#aaa;font-family:sans-serif;})~",
    R"~(h1{text-shadow:1px 1px 2px #555;margin:.67em 0;})~",
    R"~(h2{font-size:1.1em;margin:1.2em .3em .3em;text-shadow:1px 1px 2px #777;overflow-wrap:anywhere;})~",
    R"~(a:link,a:visited{color:#00a;text-decoration:none;})~",
    R"~(a:focus,a:hover,a:active{color:#fff; background-color:#008;})~",
    R"~(a:focus{outline: 2px #0ff solid;})~",
    R"~([hidden]{display:none !important;})~",
    "",
    R"~(header{display:flex;flex-wrap:wrap;align-items:center;column-gap:2em;})~",
    R"~(input[type="search"] {)~",
    R"~(  font-size      : 100%;)~",
    R"~(  width          : 15em;)~",
    R"~(  padding        : 3px;)~",
    R"~(  vertical-align : middle;)~",
    R"~(})~",
    "",
};

// Closes the style sheet but not the head, since the body's first lines start with </head>. Covers
// are cropped into a fixed 9 by 6 em box by object-fit, and a name or count too long for a card is
// cut with an ellipsis. Below 600 pixels the heading and the search box shrink.
constexpr std::string_view kFoldersHeadLinesAfterIcon[] = {
    "",
    // Every card has the same size, so that the cards of a group stand in rows and columns that the
    // up and down keys follow.
    R"~(.folder{)~",
    R"~(  display        : inline-block;)~",
    R"~(  vertical-align : top;)~",
    R"~(  width          : 9em;)~",
    R"~(  margin         : .3em;)~",
    R"~(  padding        : .3em;)~",
    R"~(})~",
    R"~(.cover{)~",
    R"~(  display          : block;)~",
    R"~(  box-sizing       : border-box;)~",
    R"~(  width            : 9em;)~",
    R"~(  height           : 6em;)~",
    R"~(  object-fit       : cover;)~",
    R"~(  border           : .05em solid #555;)~",
    R"~(  background-color : #fff;)~",
    R"~(  box-shadow       : .05em .05em .1em #333;)~",
    R"~(})~",
    R"~(.name,.count{)~",
    R"~(  display       : block;)~",
    R"~(  white-space   : nowrap;)~",
    R"~(  overflow      : hidden;)~",
    R"~(  text-overflow : ellipsis;)~",
    R"~(})~",
    R"~(.name{font-size:small;margin-top:.3em;})~",
    R"~(.count{font-size:x-small;color:#333;})~",
    R"~(a:focus .count,a:hover .count{color:inherit;})~",
    "",
    R"~(.copyright{font-size:x-small;color:#888;padding-top:1em;})~",
    "",
    R"~(@media screen and (max-width:600px){)~",
    R"~(  h1{font-size:1.5em; margin-top:0px;})~",
    R"~(  input[type="search"]{width:12em;})~",
    R"~(})~",
    "",
    R"~(</style>)~",
    "",
};

}  // namespace

// The head written here ends with </style>; the caller then writes the script and the body start,
// whose </head> closes the head.
void write_folders_head(LineWriter& out, bool german, std::string_view title, const LocalTime& now) {
  // The date is kept in a named local so that it lives while the three parts are written.
  const std::string date = date_stamp(now);
  // One table serves all three parts, each using the names it contains.
  const Slot slots[] = {{"lang", german ? "de" : "en"}, {"product", kProductTitle},
                        {"version", kVersion},          {"year", kCopyrightYear},
                        {"holder", kCopyrightHolder},   {"date", date},
                        {"icon", kIconPngBase64},       {"title", title}};
  write_lines(out, kFoldersHeadLines, slots);
  // Placed between the two parts so that its lines fall inside the style element the first part
  // left open.
  write_lines(out, kIconRuleLines, slots);
  // Writes the rest of the style sheet and closes it. The order of the three calls builds one
  // unbroken head.
  write_lines(out, kFoldersHeadLinesAfterIcon, slots);
}

}  // namespace tavo
