// Text written into the page's markup so that a browser shows it exactly as it is.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavo {

// The character references that a browser also decodes without a closing semicolon, as in
// "&copy 2024" or "&notice". Every other reference needs its semicolon.
inline constexpr std::array<std::string_view, 106> kNamesWithoutSemicolon = {
    "AElig",  "AMP",    "Aacute", "Acirc",  "Agrave", "Aring",  "Atilde", "Auml",   "COPY",   "Ccedil", "ETH",
    "Eacute", "Ecirc",  "Egrave", "Euml",   "GT",     "Iacute", "Icirc",  "Igrave", "Iuml",   "LT",     "Ntilde",
    "Oacute", "Ocirc",  "Ograve", "Oslash", "Otilde", "Ouml",   "QUOT",   "REG",    "THORN",  "Uacute", "Ucirc",
    "Ugrave", "Uuml",   "Yacute", "aacute", "acirc",  "acute",  "aelig",  "agrave", "amp",    "aring",  "atilde",
    "auml",   "brvbar", "ccedil", "cedil",  "cent",   "copy",   "curren", "deg",    "divide", "eacute", "ecirc",
    "egrave", "eth",    "euml",   "frac12", "frac14", "frac34", "gt",     "iacute", "icirc",  "iexcl",  "igrave",
    "iquest", "iuml",   "laquo",  "lt",     "macr",   "micro",  "middot", "nbsp",   "not",    "ntilde", "oacute",
    "ocirc",  "ograve", "ordf",   "ordm",   "oslash", "otilde", "ouml",   "para",   "plusmn", "pound",  "quot",
    "raquo",  "reg",    "sect",   "shy",    "sup1",   "sup2",   "sup3",   "szlig",  "thorn",  "times",  "uacute",
    "ucirc",  "ugrave", "uml",    "uuml",   "yacute", "yen",    "yuml",
};

// Appends text for an HTML text node or a double-quoted attribute value. Only what a browser
// would read as markup in one of the two is escaped: < (a tag), " (the end of the value), CR, and
// an ampersand that would start a character reference. Every other byte, > and a bare ampersand
// as in "R&D" included, is copied unchanged.
void append_html_text(std::string& out, std::string_view text);

// Whether append_html_text would write text differently; false for almost every file name.
bool needs_html_escape(std::string_view text);

// Appends a file name as the page shows it: UTF-8 (an ill-formed sequence as U+FFFD), with what a
// browser would read as markup escaped. The name goes straight into out; only a name with markup
// characters takes the detour through a copy.
void append_shown_name(std::string& out, std::string_view name);

}  // namespace tavo
