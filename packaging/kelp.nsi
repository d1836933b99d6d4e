; Kelp's installer, one per architecture, made by scripts/package.sh:
;   makensis -DARCH=x64|x86 -DVERSION=4.3 -DFILE_VERSION=4.3.0.43000 -DTITLE=... -DPUBLISHER=...
;            -DHOME_PAGE=... -DEXE=kelp.exe -DLICENCE=licence.txt -DICON=kelp.ico -DOUTFILE=setup.exe kelp.nsi
; It installs for the current user by default, which needs no administrator rights;
; /AllUsers on the command line (or the first page) installs for everyone.
; The uninstaller removes the program and its Start-menu shortcut; the user's
; settings file, in the roaming application-data folder, is the user's and stays.

!if ${ARCH} == x64
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

; One entry for both architectures: installing either replaces the program in place.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelp"
; The program's own name for its Start-menu shortcut, so its shortcut options see this one.
!define SHORTCUT "Kelp.lnk"
; What Windows answers when a program needs elevation it was not given.
!define ERROR_ELEVATION_REQUIRED 740

Name "${TITLE}"
OutFile "${OUTFILE}"
BrandingText "${TITLE} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${TITLE} ${VERSION} setup (${ARCH})"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) Kelp authors"

Var AllUsers       ; 1: for everyone, in the common folders and HKLM
Var ModeGiven      ; 1: /AllUsers or /CurrentUser was on the command line
Var FolderGiven    ; 1: /D= named the folder
Var ModeMe
Var ModeAll

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kelp.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${TITLE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; $0: 1 when this process runs with administrator rights.
!macro IsAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
!macroend

; Starts FILE again with administrator rights (the system asks the user) and
; ends this process; a silent run cannot ask, so it ends with the system's code.
!macro RestartElevated FILE ARGUMENTS
  ${If} ${Silent}
    SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
    Quit
  ${EndIf}
  ClearErrors
  ExecShell "runas" "${FILE}" "${ARGUMENTS}"
  ${IfNot} ${Errors}
    Quit
  ${EndIf}
!macroend

Function ApplyMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    ${If} $FolderGiven == 0
      !if ${ARCH} == x64
        StrCpy $INSTDIR "$PROGRAMFILES64\Kelp"
      !else
        StrCpy $INSTDIR "$PROGRAMFILES\Kelp"
      !endif
    ${EndIf}
  ${Else}
    SetShellVarContext current
    ${If} $FolderGiven == 0
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Kelp"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  !if ${ARCH} == x64
    SetRegView 64
  !endif
  ; No InstallDir: $INSTDIR is set here only by /D=.
  StrCpy $FolderGiven 0
  ${If} $INSTDIR != ""
    StrCpy $FolderGiven 1
  ${EndIf}
  StrCpy $AllUsers 0
  StrCpy $ModeGiven 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
    StrCpy $ModeGiven 1
  ${EndIf}
  ${If} $AllUsers == 1
    !insertmacro IsAdmin
    ${If} $0 == 0
      !insertmacro RestartElevated "$EXEPATH" "/AllUsers"
      MessageBox MB_ICONSTOP "Installing for all users needs administrator rights."
      Abort
    ${EndIf}
  ${EndIf}
  Call ApplyMode
FunctionEnd

Function ModePage
  ${If} $ModeGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose users" "Choose for whom to install ${TITLE}."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 12u "Install ${TITLE} ${VERSION} for:"
  Pop $0
  ${NSD_CreateRadioButton} 10u 20u 100% 12u "Only &me (no administrator rights needed)"
  Pop $ModeMe
  ${NSD_CreateRadioButton} 10u 36u 100% 12u "&Anyone who uses this computer (needs administrator rights)"
  Pop $ModeAll
  ${If} $AllUsers == 1
    ${NSD_Check} $ModeAll
  ${Else}
    ${NSD_Check} $ModeMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModeAll $1
  ${If} $1 == ${BST_CHECKED}
    !insertmacro IsAdmin
    ${If} $0 == 0
      !insertmacro RestartElevated "$EXEPATH" "/AllUsers"
      Abort
    ${EndIf}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ApplyMode
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "/oname=kelp.exe" "${EXE}"
  File "/oname=licence.txt" "${LICENCE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\kelp.exe" "" "$INSTDIR\kelp.exe" 0 SW_SHOWNORMAL "" "${TITLE}"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOME_PAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelp.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !if ${ARCH} == x64
    SetRegView 64
  !endif
  ; Installed for everyone when the machine-wide entry names this folder.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    !insertmacro IsAdmin
    ${If} $0 == 0
      !insertmacro RestartElevated "$INSTDIR\uninstall.exe" ""
      MessageBox MB_ICONSTOP "Removing ${TITLE} for all users needs administrator rights."
      Abort
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section Uninstall
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$INSTDIR\kelp.exe"
  Delete "$INSTDIR\licence.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
