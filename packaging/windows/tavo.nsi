; The Windows setup of Tavo: installs the program for the current user without administrator rights,
; adds Explorer's two verbs for folders, a Send To shortcut, a Start-menu entry and an Apps & Features
; entry, and writes the uninstaller that removes exactly these again. make_setup.sh builds it and
; defines VERSION, PRODUCT_NAME, PRODUCT_TITLE, PUBLISHER, COPYRIGHT, HOMEPAGE, STAGE (the folder
; with Tavo.exe, README.txt and COPYRIGHT.txt), ICON and OUTFILE, and SIGN (a command that signs the
; file it is given) when the setup is to be signed.

Unicode true
; The 64-bit stub: the program it installs is the 64-bit build.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files' own times would make every build of the setup differ.
SetDateSave off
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

!ifdef SIGN
  !finalize '${SIGN} "%1"'
  !uninstfinalize '${SIGN} "%1"'
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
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
LangString SendTo ${LANG_ENGLISH} "${SEND_TO_ENGLISH}"
LangString SendTo ${LANG_GERMAN} "${SEND_TO_GERMAN}"
LangString FinishText ${LANG_ENGLISH} "Right-click a folder of pictures and choose $\"Make gallery page$\" or $\"Make gallery page with thumbnails$\" (on Windows 11 under $\"Show more options$\"), or send it to $\"${SEND_TO_ENGLISH}$\"."
LangString FinishText ${LANG_GERMAN} "Klicken Sie mit der rechten Maustaste auf einen Bilderordner und wählen Sie $\"Galerieseite erstellen$\" oder $\"Galerieseite mit Thumbnails erstellen$\" (unter Windows 11 unter $\"Weitere Optionen anzeigen$\"), oder senden Sie ihn an $\"${SEND_TO_GERMAN}$\"."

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

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}\${EXE}"
  File "${STAGE}\README.txt"
  File "${STAGE}\COPYRIGHT.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; On a folder (%1) and on the background of an open folder (%V).
  !insertmacro Verb "Directory" "${VERB_PAGE}" "$(VerbPage)" '"%1"'
  !insertmacro Verb "Directory" "${VERB_THUMBNAILS}" "$(VerbThumbnails)" '--thumbnails "%1"'
  !insertmacro Verb "Directory\Background" "${VERB_PAGE}" "$(VerbPage)" '"%V"'
  !insertmacro Verb "Directory\Background" "${VERB_THUMBNAILS}" "$(VerbThumbnails)" '--thumbnails "%V"'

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
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes a key that holds nothing any more, neither keys nor values: one the installer may have had
; to make on the way to its own, which is then nobody else's.
!macro RemoveKeyIfBare KEY
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${KEY}"
!macroend

Section Uninstall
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
  DeleteRegKey HKCU "${CLASSES}\Directory\Background\shell\${VERB_PAGE}"
  DeleteRegKey HKCU "${CLASSES}\Directory\Background\shell\${VERB_THUMBNAILS}"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory\Background\shell"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory\Background"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory\shell"
  !insertmacro RemoveKeyIfBare "${CLASSES}\Directory"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
