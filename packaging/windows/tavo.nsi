; The Windows setup of Tavo: installs the program for the current user without administrator rights,
; adds Explorer's three verbs for folders, a Send To shortcut, a Start-menu entry and an Apps & Features
; entry, and writes the uninstaller that removes exactly these again. make_setup.sh builds it and
; defines VERSION, PRODUCT_NAME, PRODUCT_TITLE, PUBLISHER, COPYRIGHT, HOMEPAGE, STAGE (the folder
; with Tavo.exe, README.txt and COPYRIGHT.txt), ICON, FINISH_BITMAP (the finish page's picture) and
; OUTFILE, and SIGN (a command that signs the file it is given) when the setup is to be signed.
;
; The setup changes nothing unless it can change everything: it installs only into a missing or empty
; folder or over an earlier Tavo, and only when each of its files, the uninstaller among them, can be
; written there now (none is in use or read-only, and the folder takes the missing ones); otherwise it
; says so (a box, or in silent mode only the exit code 2) and leaves the folder and the registry as
; they were. Should a write still fail after the first file was replaced (a program started in
; between, a full drive), it says that the install is incomplete and what to do. The uninstaller
; likewise removes nothing while the program is in use.

Unicode true
; The 64-bit stub: the program it installs is the 64-bit build.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files' own times would make every build of the setup differ.
SetDateSave off
; A file that cannot be written ends the setup with an error; silent mode would otherwise skip it.
AllowSkipFiles off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define EXE "Tavo.exe"
!define UNINSTALLER "uninstall.exe"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}"
; The verbs' keys are fixed; only the text Explorer shows follows the language.
!define VERB_PAGE "Tavo.MakePage"
!define VERB_THUMBNAILS "Tavo.MakePageWithThumbnails"
!define VERB_SUBFOLDERS "Tavo.MakePagesForSubfolders"
!define VERB_BY_DATE "Tavo.MakePageByDate"
!define VERB_SUBFOLDERS_BY_DATE "Tavo.MakePagesForSubfoldersByDate"
; The Send To shortcut is named in the user's language; the uninstaller removes it under either name,
; since the language may have changed in between.
!define SEND_TO_ENGLISH "Tavo gallery page with thumbnails"
!define SEND_TO_GERMAN "Tavo-Galerieseite mit Thumbnails"

Name "${PRODUCT_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"
; An install over an earlier one goes where that one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_TITLE} ${VERSION}"

; A signer that fails fails the build, which would otherwise go on with an unsigned program.
!ifdef SIGN
  !finalize '"${SIGN}" "%1"' = 0
  !uninstfinalize '"${SIGN}" "%1"' = 0
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_BITMAP}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString VerbPage ${LANG_ENGLISH} "Make gallery page"
LangString VerbPage ${LANG_GERMAN} "Galerieseite erstellen"
LangString VerbThumbnails ${LANG_ENGLISH} "Make gallery page with thumbnails"
LangString VerbThumbnails ${LANG_GERMAN} "Galerieseite mit Thumbnails erstellen"
LangString VerbSubfolders ${LANG_ENGLISH} "Make gallery pages for all subfolders"
LangString VerbSubfolders ${LANG_GERMAN} "Galerieseiten für alle Unterordner erstellen"
LangString VerbByDate ${LANG_ENGLISH} "Make gallery page by date"
LangString VerbByDate ${LANG_GERMAN} "Galerieseite nach Datum erstellen"
LangString VerbSubfoldersByDate ${LANG_ENGLISH} "Make gallery pages for all subfolders by date"
LangString VerbSubfoldersByDate ${LANG_GERMAN} "Galerieseiten für alle Unterordner nach Datum erstellen"
LangString SendTo ${LANG_ENGLISH} "${SEND_TO_ENGLISH}"
LangString SendTo ${LANG_GERMAN} "${SEND_TO_GERMAN}"
LangString FinishText ${LANG_ENGLISH} "Right-click a folder of pictures and choose $\"Make gallery page$\" or $\"Make gallery page with thumbnails$\", or a folder of such folders and choose $\"Make gallery pages for all subfolders$\" (on Windows 11 under $\"Show more options$\"), or send a folder to $\"${SEND_TO_ENGLISH}$\"."
LangString FinishText ${LANG_GERMAN} "Klicken Sie mit der rechten Maustaste auf einen Bilderordner und wählen Sie $\"Galerieseite erstellen$\" oder $\"Galerieseite mit Thumbnails erstellen$\", oder auf einen Ordner solcher Ordner und wählen Sie $\"Galerieseiten für alle Unterordner erstellen$\" (unter Windows 11 unter $\"Weitere Optionen anzeigen$\"), oder senden Sie einen Ordner an $\"${SEND_TO_GERMAN}$\"."
; $R0 names the folder or the file.
LangString FolderTaken ${LANG_ENGLISH} "$R0 holds files of another program or of yours. Tavo installs only into an empty folder or over an earlier Tavo: choose another folder. Nothing was changed."
LangString FolderTaken ${LANG_GERMAN} "$R0 enthält Dateien eines anderen Programms oder von Ihnen. Tavo wird nur in einen leeren Ordner oder über ein früheres Tavo installiert: Wählen Sie einen anderen Ordner. Es wurde nichts geändert."
LangString FileInUse ${LANG_ENGLISH} "$R0 is in use: close Tavo and run the setup again. Nothing was changed."
LangString FileInUse ${LANG_GERMAN} "$R0 wird gerade verwendet: Schließen Sie Tavo und starten Sie die Installation erneut. Es wurde nichts geändert."
LangString FileNotWritable ${LANG_ENGLISH} "$R0 cannot be written: the file may be read-only, or the folder may not allow new files. Choose another folder, or make it writable and run the setup again. Nothing was changed."
LangString FileNotWritable ${LANG_GERMAN} "$R0 kann nicht geschrieben werden: Die Datei ist vielleicht schreibgeschützt, oder der Ordner lässt keine neuen Dateien zu. Wählen Sie einen anderen Ordner, oder machen Sie ihn beschreibbar und starten Sie die Installation erneut. Es wurde nichts geändert."
LangString Incomplete ${LANG_ENGLISH} "The install is incomplete: $R0 could not be written after other files of Tavo in that folder had already been replaced. Close Tavo and any program that may use its files, make room on the drive if it is full, and run the setup again."
LangString Incomplete ${LANG_GERMAN} "Die Installation ist unvollständig: $R0 konnte nicht geschrieben werden, nachdem andere Dateien von Tavo in diesem Ordner bereits ersetzt waren. Schließen Sie Tavo und jedes Programm, das seine Dateien verwenden könnte, schaffen Sie Platz auf dem Laufwerk, falls es voll ist, und starten Sie die Installation erneut."
LangString UnFileInUse ${LANG_ENGLISH} "$R0 is in use: close Tavo and uninstall it again. Nothing was removed."
LangString UnFileInUse ${LANG_GERMAN} "$R0 wird gerade verwendet: Schließen Sie Tavo und deinstallieren Sie es erneut. Es wurde nichts entfernt."

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT_NAME} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "© ${COPYRIGHT}"

; The language by Tavo.exe's own rule, so that the verbs speak as the program does: German when the
; user's regional format is German (the primary language of GetUserDefaultLangID), else English. The
; display language, which NSIS would go by, may differ from it.
!macro ChooseLanguage
  System::Call 'kernel32::GetUserDefaultLangID() i .r0'
  IntOp $0 $0 & 0x3FF
  ${If} $0 = 0x07
    StrCpy $LANGUAGE ${LANG_GERMAN}
  ${Else}
    StrCpy $LANGUAGE ${LANG_ENGLISH}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro ChooseLanguage
FunctionEnd

Function un.onInit
  !insertmacro ChooseLanguage
FunctionEnd

; One of Explorer's verbs: its text, the program's icon, and the command. Explorer puts the folder in
; for %1 or %V as it is, so a drive root comes as "E:\", which the command line's rules read as E:
; followed by a quote; Tavo.exe takes a folder argument that ends in a quote as ending in a backslash.
!macro Verb CLASS KEY TEXT ARGUMENTS
  WriteRegStr HKCU "${CLASSES}\${CLASS}\shell\${KEY}" "" "${TEXT}"
  WriteRegStr HKCU "${CLASSES}\${CLASS}\shell\${KEY}" "Icon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${CLASSES}\${CLASS}\shell\${KEY}\command" "" '"$INSTDIR\${EXE}" ${ARGUMENTS}'
!macroend

; Ends the setup or the uninstaller with the message in a box, which silent mode leaves out; Abort
; makes the exit code 2.
!macro Refuse MESSAGE
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  Abort
!macroend

; Refuses when a file of the install is there and cannot be opened now with the access it is about to
; need, beside whatever else holds it open: a running Tavo.exe or a program that reads a file without
; sharing it. The open handle is closed again at once.
!macro RefuseFileInUse FILE ACCESS SHARE MESSAGE
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${FILE}", i ${ACCESS}, i ${SHARE}, p 0, i 3, i 0, p 0) p .r1'
    ${If} $1 P= -1
      StrCpy $R0 "$INSTDIR\${FILE}"
      !insertmacro Refuse "${MESSAGE}"
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
!macroend
; As File writes a file: for writing, shared for reading only.
!define WRITE_ACCESS 0x40000000
!define WRITE_SHARE 1

; As Delete removes a file: for deleting, and for writing, which a running program's file refuses.
!define DELETE_ACCESS 0x40010000
!define DELETE_SHARE 7

; Refuses unless the setup can write the file now: one that is there must open for writing (not in
; use, not read-only), and where it is missing, from a folder that is there, the folder must take a
; new file, which is made and removed again at once (FILE_FLAG_DELETE_ON_CLOSE). A missing folder is
; made by the first write, which changes nothing when it fails.
!macro RefuseUnwritable FILE
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${FILE}", i ${WRITE_ACCESS}, i ${WRITE_SHARE}, p 0, i 3, i 0, p 0) p .r1 ?e'
    Pop $2
  ${ElseIf} ${FileExists} "$INSTDIR\*.*"
    ; For writing and deleting (0x40010000), created new (1), removed when closed (0x04000000).
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${FILE}", i 0x40010000, i 0, p 0, i 1, i 0x04000000, p 0) p .r1 ?e'
    Pop $2
  ${Else}
    StrCpy $1 0
  ${EndIf}
  ${If} $1 P= -1
    StrCpy $R0 "$INSTDIR\${FILE}"
    ; ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION: another program has the file open.
    ${If} $2 = 32
    ${OrIf} $2 = 33
      !insertmacro Refuse "$(FileInUse)"
    ${EndIf}
    !insertmacro Refuse "$(FileNotWritable)"
  ${ElseIf} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
!macroend

; Ends the setup after a file could not be written once others were replaced: it says so, and the
; registry keeps naming what was there before.
!macro RefuseIncomplete FILE
  ${If} ${Errors}
    StrCpy $R0 "$INSTDIR\${FILE}"
    !insertmacro Refuse "$(Incomplete)"
  ${EndIf}
!macroend

; Leaves "" in $0 when $INSTDIR may take the files, else "taken". It may when it is missing or empty,
; when the uninstall entry names it (an earlier install, with whatever its user put there since), or
; when it holds nothing but the files of an install, Tavo.exe among them (an earlier install whose
; entry is gone, or the zip unpacked). Any other file may be another program's: it is neither
; overwritten nor, later, removed.
Function CheckFolder
  StrCpy $0 ""
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} $1 == $INSTDIR
    Return
  ${EndIf}
  ; Missing: nothing to keep. (For /D= of a file, NSIS itself takes the default folder instead.)
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    Return
  ${EndIf}
  StrCpy $4 "" ; Tavo.exe is there
  StrCpy $5 0 ; entries
  FindFirst $2 $3 "$INSTDIR\*"
  ${DoWhile} $3 != ""
    ${If} $3 == "."
    ${OrIf} $3 == ".."
    ${ElseIf} $3 == "${EXE}"
      StrCpy $4 "yes"
      IntOp $5 $5 + 1
    ${ElseIf} $3 == "README.txt"
    ${OrIf} $3 == "COPYRIGHT.txt"
    ${OrIf} $3 == "${UNINSTALLER}"
      IntOp $5 $5 + 1
    ${Else}
      StrCpy $0 "taken"
    ${EndIf}
    FindNext $2 $3
  ${Loop}
  FindClose $2
  ${If} $5 > 0
  ${AndIf} $4 == ""
    StrCpy $0 "taken"
  ${EndIf}
FunctionEnd

; Adds the size of one installed file, in bytes, to $0.
!macro AddFileSize FILE
  FileOpen $1 "$INSTDIR\${FILE}" r
  FileSeek $1 0 END $2
  FileClose $1
  IntOp $0 $0 + $2
!macroend

Section
  ; Everything that could stop the install is checked before anything is changed.
  Call CheckFolder
  ${If} $0 != ""
    StrCpy $R0 "$INSTDIR"
    !insertmacro Refuse "$(FolderTaken)"
  ${EndIf}
  !insertmacro RefuseUnwritable "${EXE}"
  !insertmacro RefuseUnwritable "README.txt"
  !insertmacro RefuseUnwritable "COPYRIGHT.txt"
  !insertmacro RefuseUnwritable "${UNINSTALLER}"

  ; The files first and the registry after them: should a file still fail (a program started in
  ; between, a full drive), the setup ends saying what it did, and the entry keeps naming the version
  ; that was there. A file that cannot be opened is skipped with the error flag set (SetOverwrite
  ; try) rather than asked about in NSIS's own box, so that the message can tell the truth; one that
  ; fails while it is written still ends the setup with NSIS's box.
  SetOutPath "$INSTDIR"
  SetOverwrite try
  ClearErrors
  File "${STAGE}\${EXE}"
  ${If} ${Errors}
    StrCpy $R0 "$INSTDIR\${EXE}"
    !insertmacro Refuse "$(FileNotWritable)"
  ${EndIf}
  File "${STAGE}\README.txt"
  !insertmacro RefuseIncomplete "README.txt"
  File "${STAGE}\COPYRIGHT.txt"
  !insertmacro RefuseIncomplete "COPYRIGHT.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  !insertmacro RefuseIncomplete "${UNINSTALLER}"

  ; On a folder (%1) and on the background of an open folder (%V); all subfolders only on a folder.
  !insertmacro Verb "Directory" "${VERB_PAGE}" "$(VerbPage)" '"%1"'
  !insertmacro Verb "Directory" "${VERB_THUMBNAILS}" "$(VerbThumbnails)" '--thumbnails "%1"'
  !insertmacro Verb "Directory" "${VERB_SUBFOLDERS}" "$(VerbSubfolders)" '--subfolders --thumbnails "%1"'
  !insertmacro Verb "Directory\Background" "${VERB_PAGE}" "$(VerbPage)" '"%V"'
  !insertmacro Verb "Directory\Background" "${VERB_THUMBNAILS}" "$(VerbThumbnails)" '--thumbnails "%V"'
  ; By date: a phone's roll as one timeline, with the stand-ins its photos and videos need. A page made
  ; so stays by date when the plain verb makes it again.
  !insertmacro Verb "Directory" "${VERB_BY_DATE}" "$(VerbByDate)" '--by-date --thumbnails "%1"'
  !insertmacro Verb "Directory" "${VERB_SUBFOLDERS_BY_DATE}" "$(VerbSubfoldersByDate)" '--subfolders --by-date --thumbnails "%1"'
  !insertmacro Verb "Directory\Background" "${VERB_BY_DATE}" "$(VerbByDate)" '--by-date --thumbnails "%V"'

  ; Send To hands the shortcut the chosen folders as arguments. The Start-menu entry starts the
  ; program without any, which asks for a folder.
  Delete "$SENDTO\${SEND_TO_ENGLISH}.lnk"
  Delete "$SENDTO\${SEND_TO_GERMAN}.lnk"
  CreateShortcut "$SENDTO\$(SendTo).lnk" "$INSTDIR\${EXE}" "--thumbnails" "$INSTDIR\${EXE}" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT_NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  ; The entry in Apps & Features; an install over an earlier version writes the same key again.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the install put there, in KB rounded up; not what else the folder holds.
  StrCpy $0 1023
  !insertmacro AddFileSize "${EXE}"
  !insertmacro AddFileSize "README.txt"
  !insertmacro AddFileSize "COPYRIGHT.txt"
  !insertmacro AddFileSize "${UNINSTALLER}"
  IntOp $0 $0 / 1024
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes a key that holds nothing any more, neither keys nor values: one the installer may have had
; to make on the way to its own, which is then nobody else's.
!macro RemoveKeyIfBare KEY
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${KEY}"
!macroend

Section Uninstall
  ; A running Tavo.exe would stay behind without its entry: nothing is removed then. The uninstaller
  ; itself is not asked, since it may be the very program running (started with _?=).
  !insertmacro RefuseFileInUse "${EXE}" ${DELETE_ACCESS} ${DELETE_SHARE} "$(UnFileInUse)"
  !insertmacro RefuseFileInUse "README.txt" ${DELETE_ACCESS} ${DELETE_SHARE} "$(UnFileInUse)"
  !insertmacro RefuseFileInUse "COPYRIGHT.txt" ${DELETE_ACCESS} ${DELETE_SHARE} "$(UnFileInUse)"

  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\COPYRIGHT.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: files the user put there stay, and so does their folder.
  RMDir "$INSTDIR"
  ; Windows makes this folder for programs installed per user; an empty one holds nobody's files.
  RMDir "$LOCALAPPDATA\Programs"

  Delete "$SENDTO\${SEND_TO_ENGLISH}.lnk"
  Delete "$SENDTO\${SEND_TO_GERMAN}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT_NAME}.lnk"

  DeleteRegKey HKCU "${CLASSES}\Directory\shell\${VERB_PAGE}"
  DeleteRegKey HKCU "${CLASSES}\Directory\shell\${VERB_THUMBNAILS}"
  DeleteRegKey HKCU "${CLASSES}\Directory\shell\${VERB_SUBFOLDERS}"
  DeleteRegKey HKCU "${CLASSES}\Directory\shell\${VERB_BY_DATE}"
  DeleteRegKey HKCU "${CLASSES}\Directory\shell\${VERB_SUBFOLDERS_BY_DATE}"
  DeleteRegKey HKCU "${CLASSES}\Directory\Background\shell\${VERB_PAGE}"
  DeleteRegKey HKCU "${CLASSES}\Directory\Background\shell\${VERB_THUMBNAILS}"
  DeleteRegKey HKCU "${CLASSES}\Directory\Background\shell\${VERB_BY_DATE}"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory\Background\shell"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory\Background"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory\shell"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
