; The Windows installer of Vexora Games: for the current user only, without administrator rights,
; into %LOCALAPPDATA%\Programs\Vexora Games. Built by scripts/windows/installeur.sh:
;   makensis -DVERSION=x.y.z -DPROGRAMME=<vexora-games.exe> -DICONE=<.ico> -DSORTIE=<setup.exe> installeur.nsi
;
; Command line (besides NSIS's own /S and /D=FOLDER, which must come last):
;   /PASSIVE            progress shown, nothing asked (how the program's self-updater runs it)
;   /RELANCER           starts the installed program once done
;   /ATTENTE=N          seconds to wait for a running copy of the program to end (default below)
; The uninstaller: /S, and /SUPPRIMER_DONNEES to remove the user's games and data as well.
;
; Exit codes: 0 installed; 1 cancelled by the user; 2 the program still ran in the target folder
; after the wait, nothing changed.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include x64.nsh

!ifndef VERSION | PROGRAMME | ICONE | SORTIE
  !error "VERSION, PROGRAMME, ICONE and SORTIE must be defined (see scripts/windows/installeur.sh)"
!endif

!define NOM "Vexora Games"
!define EDITEUR "Vexora Games"
!define EXE "vexora-games.exe"
!define ICO "vexora-games.ico"
!define DESINSTALLEUR "desinstaller.exe"
!define RACCOURCI "$SMPROGRAMS\${NOM}.lnk"
!define CLE "Software\Microsoft\Windows\CurrentVersion\Uninstall\VexoraGames"
; The program's data folder (etat/: dossier_applications_locales + the application's identifier).
!define DONNEES "$LOCALAPPDATA\com.vexora.games"
; Long enough for a program that was just asked to end (the self-updater starts the installer and
; then leaves), short enough that a copy left open is reported soon.
!define ATTENTE_DEFAUT 10

Name "${NOM}"
OutFile "${SORTIE}"
InstallDir "$LOCALAPPDATA\Programs\${NOM}"
; An upgrade started without /D= goes where the earlier install went.
InstallDirRegKey HKCU "${CLE}" "InstallLocation"
BrandingText "${NOM} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Var Passif
Var Relancer
Var Attente
Var ProgrammeFerme

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_PRE PasserSiPassif
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE PasserSiPassif
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE QuitterDossier
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE PasserFin
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; French first: the language chosen when the system's is neither.
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"

LangString programme_ouvert ${LANG_FRENCH} "Vexora Games est ouvert. Ferme Vexora Games puis réessaie."
LangString programme_ouvert ${LANG_ENGLISH} "Vexora Games is open. Close Vexora Games, then try again."
LangString systeme_32_bits ${LANG_FRENCH} "Vexora Games demande une version 64 bits de Windows."
LangString systeme_32_bits ${LANG_ENGLISH} "Vexora Games needs a 64-bit version of Windows."
LangString section_programme ${LANG_FRENCH} "Vexora Games"
LangString section_programme ${LANG_ENGLISH} "Vexora Games"
LangString section_donnees ${LANG_FRENCH} "Supprimer aussi mes jeux et mes données"
LangString section_donnees ${LANG_ENGLISH} "Also remove my games and my data"
LangString description_donnees ${LANG_FRENCH} "Les jeux installés, la session et les réglages (${DONNEES})."
LangString description_donnees ${LANG_ENGLISH} "The installed games, the session and the settings (${DONNEES})."

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "${NOM}"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "${EDITEUR}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de ${NOM}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "${EDITEUR}"

; Whether the program in $INSTDIR has ended, within $Attente seconds: $ProgrammeFerme is 1 or 0.
; A running program's file cannot be opened for writing (it can be renamed, which tells nothing);
; opening it in append mode changes neither its bytes nor its date.
!macro FONCTION_ATTENDRE_PROGRAMME PREFIXE
Function ${PREFIXE}AttendreProgramme
  Push $0
  Push $1
  Push $2
  StrCpy $ProgrammeFerme 0
  StrCpy $1 0
  IntOp $2 $Attente * 4
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
      StrCpy $ProgrammeFerme 1
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\${EXE}" a
    ${IfNot} ${Errors}
      FileClose $0
      StrCpy $ProgrammeFerme 1
      ${Break}
    ${EndIf}
    ${If} $1 >= $2
      ${Break}
    ${EndIf}
    Sleep 250
    IntOp $1 $1 + 1
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro FONCTION_ATTENDRE_PROGRAMME ""
!insertmacro FONCTION_ATTENDRE_PROGRAMME "un."

; The options of the command line into $Passif, $Relancer and $Attente.
!macro LIRE_OPTIONS
  ${GetParameters} $R0
  StrCpy $Passif 0
  StrCpy $Relancer 0
  StrCpy $Attente ${ATTENTE_DEFAUT}
  ClearErrors
  ${GetOptions} $R0 "/PASSIVE" $R1
  ${IfNot} ${Errors}
    StrCpy $Passif 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/RELANCER" $R1
  ${IfNot} ${Errors}
    StrCpy $Relancer 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/ATTENTE=" $R1
  ${IfNot} ${Errors}
    ; A word that is no number counts as 0: no wait rather than a wait of unknown length.
    IntOp $Attente $R1 + 0
    ${If} $Attente < 0
      StrCpy $Attente 0
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  SetShellVarContext current
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "$(systeme_32_bits)" /SD IDOK
    SetErrorLevel 1
    Quit
  ${EndIf}
  SetRegView 64
  !insertmacro LIRE_OPTIONS
  ; Nobody to ask: a program still open after the wait means nothing is done, said by the code.
  ${If} ${Silent}
  ${OrIf} $Passif == 1
    Call AttendreProgramme
    ${If} $ProgrammeFerme == 0
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function PasserSiPassif
  ${If} $Passif == 1
    Abort
  ${EndIf}
FunctionEnd

Function PasserFin
  ${If} $Passif == 1
  ${OrIf} $Relancer == 1
    Abort
  ${EndIf}
FunctionEnd

; Interactive: the folder is known once chosen; the person closes the program and presses Next again.
Function QuitterDossier
  Call AttendreProgramme
  ${If} $ProgrammeFerme == 0
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(programme_ouvert)"
    Abort
  ${EndIf}
FunctionEnd

Section "$(section_programme)" SectionProgramme
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=${EXE}" "${PROGRAMME}"
  File "/oname=${ICO}" "${ICONE}"
  WriteUninstaller "$INSTDIR\${DESINSTALLEUR}"

  CreateShortcut "${RACCOURCI}" "$INSTDIR\${EXE}" "" "$INSTDIR\${ICO}" 0 SW_SHOWNORMAL "" "${NOM}"

  WriteRegStr HKCU "${CLE}" "DisplayName" "${NOM}"
  WriteRegStr HKCU "${CLE}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLE}" "Publisher" "${EDITEUR}"
  WriteRegStr HKCU "${CLE}" "DisplayIcon" "$INSTDIR\${ICO}"
  WriteRegStr HKCU "${CLE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLE}" "UninstallString" '"$INSTDIR\${DESINSTALLEUR}"'
  WriteRegStr HKCU "${CLE}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLEUR}" /S'
  WriteRegDWORD HKCU "${CLE}" "NoModify" 1
  WriteRegDWORD HKCU "${CLE}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${CLE}" "EstimatedSize" $0
SectionEnd

Function .onInstSuccess
  ${If} $Relancer == 1
    Exec '"$INSTDIR\${EXE}"'
  ${EndIf}
FunctionEnd

; --- The uninstaller ---

; The data first: the program's folder going is then the end of the whole uninstall (the one sign
; a caller has, the uninstaller running from a copy of itself whose start ends at once).
Section /o "un.$(section_donnees)" SectionDonnees
  RMDir /r "${DONNEES}"
SectionEnd

Section "-un.Programme"
  Delete "${RACCOURCI}"
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\${ICO}"
  ; What the program's self-updater leaves beside it: the installer it ran, an unfinished download.
  Delete "$INSTDIR\.${EXE}.installeur.exe"
  Delete "$INSTDIR\.${EXE}.maj-*"
  Delete "$INSTDIR\.${EXE}.precedent"
  DeleteRegKey HKCU "${CLE}"
  Delete "$INSTDIR\${DESINSTALLEUR}"
  ; Only if empty: whatever else the user put there stays.
  RMDir "$INSTDIR"
SectionEnd

; After the sections: it selects one by its index.
Function un.onInit
  SetShellVarContext current
  SetRegView 64
  !insertmacro LIRE_OPTIONS
  ClearErrors
  ${GetOptions} $R0 "/SUPPRIMER_DONNEES" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionDonnees}
  ${EndIf}
  Call un.AttendreProgramme
  ${If} $ProgrammeFerme == 0
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(programme_ouvert)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDonnees} "$(description_donnees)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
