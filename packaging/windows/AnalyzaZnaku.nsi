; The Windows installer: the program with its six explanation texts beside it, a Start-menu
; shortcut that starts it in that folder (the texts are read from the working folder), and an
; uninstaller registered with Windows. For all users when run with administrator rights,
; else for the current user; /AllUsers or /CurrentUser choose, /S installs silently.
; makensis -DVERSION=... -DPROGRAM=...exe -DTEXTS=folder -DOUTFILE=...exe AnalyzaZnaku.nsi

Unicode true
; The 64-bit installer: Debian's 64-bit Wine runs no 32-bit one, and the program is 64-bit.
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Analýza znaků"
!define KEY "AnalyzaZnaku"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${KEY}"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh

Name "${NAME}"
OutFile "${OUTFILE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 Tým Analýzy, Expat"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "${PROGRAM}"
    File "${TEXTS}\t13_zadani.txt"
    File "${TEXTS}\t13_Lab1.txt"
    File "${TEXTS}\t13_Lab2.txt"
    File "${TEXTS}\t13_Lab3.txt"
    File "${TEXTS}\t13_Lab4.txt"
    File "${TEXTS}\t13_Img1.txt"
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
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$INSTDIR\AnalyzaZnaku.exe"
    Delete "$INSTDIR\t13_zadani.txt"
    Delete "$INSTDIR\t13_Lab1.txt"
    Delete "$INSTDIR\t13_Lab2.txt"
    Delete "$INSTDIR\t13_Lab3.txt"
    Delete "$INSTDIR\t13_Lab4.txt"
    Delete "$INSTDIR\t13_Img1.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
