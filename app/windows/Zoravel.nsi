; The Windows installer, built by tools/package windows with Debian's makensis:
;   makensis -DVERSION=1.10 -DFILES=DIR -DICON=Zoravel.ico -DOUTFILE=setup.exe Zoravel.nsi
; DIR holds Zoravel.exe, LICENSE and README.txt. For one user (no administrator needed) or for
; all users, chosen on a page or with /CurrentUser or /AllUsers; /S installs silently.
; A 64-bit installer for the 64-bit game: it sees the 64-bit Program Files and registry.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zoravel"

Name "Zoravel"
OutFile "${OUTFILE}"
BrandingText "Zoravel ${VERSION}"

; One user or all: all users when the installer runs with an administrator's rights, and the
; mode of an earlier install, found by its uninstall key, for the uninstaller too.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR Zoravel
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME InstallLocation
!include MultiUser.nsh
!include MUI2.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Zoravel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Zoravel"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName "Zoravel"
VIAddVersionKey /LANG=${LANG_ENGLISH} CompanyName "Quennick"
VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright "Copyright (c) 2026 Quennick"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription "Zoravel Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion "${VERSION}"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Zoravel"
  SetOutPath "$INSTDIR"
  File "${FILES}\Zoravel.exe"
  File "${FILES}\LICENSE"
  File "${FILES}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The Start menu's own folder of the mode: the user's or everyone's.
  CreateShortcut "$SMPROGRAMS\Zoravel.lnk" "$INSTDIR\Zoravel.exe" "" "$INSTDIR\Zoravel.exe" 0

  ; Apps & features, under HKCU for one user, HKLM for all (SHCTX follows the mode).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "Zoravel"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "Quennick"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\Zoravel.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

; Removes what the installer wrote, by name, and nothing else: the player's Zoravel.Ini in the
; application data folder stays, with the best time in it.
Section "Uninstall"
  Delete "$SMPROGRAMS\Zoravel.lnk"
  Delete "$INSTDIR\Zoravel.exe"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
