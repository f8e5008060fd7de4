// The thumbnail script: a batch file that makes the "_t." copies the page prefers.
#include "thumbs/thumbnail_script.h"

#include "text/identity.h"
#include "text/line_template.h"

namespace tavo {

namespace {

// Each entry becomes one line ended by CR LF. {{year}} and {{holder}} must have slots in
// write_thumbnail_script, or write_lines aborts. "*.jpg" also matches existing "_t.jpg" files and
// makes "_t_t." copies of them; the del line afterwards removes those.
constexpr std::string_view kScriptLines[] = {
    R"~(:: :::::::::::::::::::::::::::::::::::::::)~",
    R"~(::  _create-Thumbnails                  ::)~",
    R"~(::  Thumbnails erstellen mit IrfanView  ::)~",
    R"~(::  (c) {{year}} {{holder}}          ::)~",
    R"~(:: :::::::::::::::::::::::::::::::::::::::)~",
    "",
    R"~(@ECHO OFF)~",
    R"~(CHCP 1252 >NUL)~",
    "",
    R"~(:: ECHO.)~",
    R"~(:: ECHO  Kleinschreibung aller Dateinamen und (Leerzeichen = -) . . .)~",
    R"~(:: FORFILES /s /m *.* /C "cmd /e:on /v:on /c set \"Phile=@file\" & if @ISDIR==FALSE ren @file !Phile: =-!")~",
    R"~(:: for /f "Tokens=*" %%f in ('dir /l/b/a-d') do (rename "%%f" "%%f"))~",
    "",
    R"~(SET IRFAN=%ProgramW6432%\IrfanView\i_view64.exe)~",
    R"~(IF NOT EXIST "%IRFAN%" SET IRFAN=%ProgramFiles(x86)%\IrfanView\i_view32.exe)~",
    R"~(IF NOT EXIST "%IRFAN%" ECHO IrfanView nicht gefunden. & PAUSE & EXIT)~",
    "",
    R"~(ECHO.)~",
    R"~(ECHO  Erstelle Thumbnails . . .)~",
    R"~("%IRFAN%" "*.jpg" /silent /resize_long=128 /aspectratio /resample /jpgq=70 /convert="$N_t.jpg")~",
    R"~("%IRFAN%" "*.jpeg" /silent /resize_long=128 /aspectratio /resample /jpgq=70 /convert="$N_t.jpeg")~",
    R"~("%IRFAN%" "*.webp" /silent /resize_long=128 /aspectratio /resample /convert="$N_t.webp")~",
    R"~("%IRFAN%" "*.png" /silent /resize_long=128 /aspectratio /resample /convert="$N_t.png")~",
    "",
    R"~(del /Q "*_t_t.*" >nul 2>&1)~",
    R"~(ECHO.)~",
    R"~(ECHO  Done.)~",
    R"~(ping -n 3 localhost >NUL)~",
    R"~(CLS)~",
};

}  // namespace

void write_thumbnail_script(LineWriter& out) {
  // The slot names must match the table's {{year}} and {{holder}} exactly; a slot the table never
  // names is simply not used.
  const Slot slots[] = {{"year", kCopyrightYear}, {"holder", kCopyrightHolder}};
  write_lines(out, kScriptLines, slots);
}

}  // namespace tavo
