; The Windows installer: the program with its six explanation texts and its licence beside it, a
; Start-menu shortcut that starts it in that folder (the texts are read from the working
; folder), and an uninstaller registered with Windows. For all users when run with
; administrator rights, else for the current user; /AllUsers or /CurrentUser choose, /S installs
; silently. Its pages are Czech on a Czech system and English elsewhere.
; makensis -DVERSION=... -DPROGRAM=...exe -DTEXTS_NSH=Texts.nsh -DLICENSE=...txt -DOUTFILE=...exe AnalyzaZnaku.nsi

Unicode true
; The 64-bit installer: Debian's 64-bit Wine runs no 32-bit one, and the program is 64-bit.
Target amd64-unicode
SetCompressor /SOLID lzma
; Sharp on a scaled screen and drawn in the system's theme.
ManifestDPIAware true
XPStyle on
; The files' own times are not kept: the installer's bytes depend on the sources alone.
SetDateSave off

!define NAME "Analýza znaků"
!define KEY "AnalyzaZnaku"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${KEY}"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
; The macros InstallTexts and RemoveTexts, made by the build from its list of the texts.
!include "${TEXTS_NSH}"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 Tým Analýzy, MIT"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(StartProgram)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the one for a system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

LangString StartProgram ${LANG_ENGLISH} "Start ${NAME}"
LangString StartProgram ${LANG_CZECH} "Spustit Analýzu znaků"
LangString ProgramRuns ${LANG_ENGLISH} "${NAME} is running. Close it, then choose Retry."
LangString ProgramRuns ${LANG_CZECH} "Analýza znaků je spuštěna. Zavřete ji a zvolte Opakovat."
LangString NotRemoved ${LANG_ENGLISH} "These could not be removed:"
LangString NotRemoved ${LANG_CZECH} "Tyto soubory se nepodařilo odstranit:"

; Removes the exe, asking to close the program while it runs, and fails when silent or
; cancelled. The program is found by its window, else by its exe, which Windows does not
; delete while it runs (Wine deletes it once the program ends).
!macro RemoveProgram UN
Function ${UN}RemoveProgram
    ${Do}
        FindWindow $0 "TForm" "${NAME}"
        ${If} $0 = 0
            ClearErrors
            Delete "$INSTDIR\AnalyzaZnaku.exe"
            ${IfNot} ${Errors}
            ${AndIfNot} ${FileExists} "$INSTDIR\AnalyzaZnaku.exe"
                Return
            ${EndIf}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRuns)" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro RemoveProgram ""
!insertmacro RemoveProgram "un."

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Through the shortcut, which starts the program in its folder and, opened by the shell, as
; the signed-in user rather than with the installer's administrator rights.
Function StartProgram
    Exec '"$WINDIR\explorer.exe" "$SMPROGRAMS\${NAME}.lnk"'
FunctionEnd

Section
    Call RemoveProgram
    SetOutPath "$INSTDIR"
    File "${PROGRAM}"
    File "${LICENSE}"
    !insertmacro InstallTexts
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; The working folder of a shortcut is the output path when it is made.
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\AnalyzaZnaku.exe"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Tým Analýzy"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\AnalyzaZnaku.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as the list of installed programs shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Records in $1 a file that stays.
!macro Remove FILE
    ClearErrors
    Delete "$INSTDIR\${FILE}"
    IfErrors 0 +2
    StrCpy $1 "$1$\r$\n${FILE}"
!macroend

Section "Uninstall"
    Call un.RemoveProgram
    StrCpy $1 ""
    !insertmacro Remove "LICENSE.txt"
    !insertmacro RemoveTexts
    ; Run in place (_?=), which gives the caller its exit code, the uninstaller cannot remove
    ; itself: the caller does. Otherwise it runs as a copy elsewhere.
    GetFullPathName /SHORT $2 "$EXEDIR"
    GetFullPathName /SHORT $3 "$INSTDIR"
    StrCmp $2 $3 in_place
    !insertmacro Remove "Uninstall.exe"
    in_place:
    ; What stays is reported as a failure, and the program stays registered to be removed again.
    StrCmp $1 "" removed
    MessageBox MB_OK|MB_ICONSTOP "$(NotRemoved)$1" /SD IDOK
    SetErrorLevel 1
    Abort
    removed:
    ; A folder that holds files of the user's stays.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
