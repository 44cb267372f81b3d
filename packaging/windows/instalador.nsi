; The Windows installer: per user, without administrator rights, into the
; user's own programs folder, with a Start-menu entry and an uninstaller that
; removes every file and registry entry the installer or the program made.
; Built by scripts/windows.sh, which defines:
;   VERSION, ICONO (.ico), ARCHIVOS and BORRAR (the files to install and to
;   remove, listed from the staged tree);
; and makes it in two steps, as the uninstaller gets a version resource of
; its own only where it is made by a build of its own: first with
; ESCRITOR (the program that writes the uninstaller, run once under wine)
; and DESINSTALADOR (where it writes it, as a Windows path); then with
; SALIDA (the installer's file) and DESINSTALADOR (the uninstaller written).
; A 64-bit installer for a 64-bit program (and one that wine64 alone runs).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NOMBRE "Consultar Bombas de Agua"
!define PROGRAMA "ConsultarBombasAgua.exe"
; The data folder the program makes in the user's local application data.
!define PROGRAMA_CARPETA_DATOS "ConsultarBombasAgua"
!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\ConsultarBombasAgua"
; The catalogue file's type, which a double click opens with the program.
!define EXTENSION_CATALOGO ".catbombas"
!define TIPO_CATALOGO "ConsultarBombasAgua.Catalogo"
!define CLASES "Software\Classes"
; Written by the program itself (the browser control's document mode).
!define CLAVE_EMULACION "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"

Name "${NOMBRE}"
InstallDir "$LOCALAPPDATA\Programs\ConsultarBombasAgua"
!define MUI_ICON "${ICONO}"
!define MUI_UNICON "${ICONO}"

!ifdef ESCRITOR
    OutFile "${ESCRITOR}"
    !insertmacro MUI_UNPAGE_CONFIRM
    !insertmacro MUI_UNPAGE_INSTFILES
!else
    OutFile "${SALIDA}"
    !insertmacro MUI_PAGE_DIRECTORY
    !insertmacro MUI_PAGE_INSTFILES
    ; The last page offers to open the program (not in a silent install).
    !define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAMA}"
    ; Its title shorter than the Spanish default, which needs three lines
    ; where the page gives two, and room for three all the same, for the
    ; larger fonts of a larger scale.
    !define MUI_FINISHPAGE_TITLE "${NOMBRE} se ha instalado"
    !define MUI_FINISHPAGE_TITLE_3LINES
    !insertmacro MUI_PAGE_FINISH
!endif
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "Trevanto"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "Copyright (c) 2026 Trevanto. MIT License."
!ifdef ESCRITOR
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Desinstalador de ${NOMBRE}"

; Writes the uninstaller, with this build's version resource, and ends.
Function .onInit
    WriteUninstaller "${DESINSTALADOR}"
    Quit
FunctionEnd

Section
SectionEnd
!else
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${NOMBRE}"

Section
    SetShellVarContext current
    !include "${ARCHIVOS}"
    SetOutPath "$INSTDIR"
    File "/oname=Desinstalar.exe" "${DESINSTALADOR}"
    CreateShortCut "$SMPROGRAMS\${NOMBRE}.lnk" "$INSTDIR\${PROGRAMA}"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayName" "${NOMBRE}"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "Publisher" "Trevanto"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\${PROGRAMA}"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
    WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\Desinstalar.exe" /S'
    WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoModify" 1
    WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoRepair" 1
    ; The size the installed-programs list shows, in KB.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "EstimatedSize" $0
    ; A supplier's catalogue file opens with the program, which loads it.
    WriteRegStr HKCU "${CLASES}\${EXTENSION_CATALOGO}" "" "${TIPO_CATALOGO}"
    WriteRegStr HKCU "${CLASES}\${TIPO_CATALOGO}" "" "Catálogo de bombas de agua"
    WriteRegStr HKCU "${CLASES}\${TIPO_CATALOGO}\DefaultIcon" "" '"$INSTDIR\${PROGRAMA}",0'
    WriteRegStr HKCU "${CLASES}\${TIPO_CATALOGO}\shell\open\command" "" '"$INSTDIR\${PROGRAMA}" "%1"'
    ; The Explorer shows the new type at once.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
!endif

!ifdef ESCRITOR
Section "Uninstall"
    SetShellVarContext current
    !include "${BORRAR}"
    Delete "$INSTDIR\Desinstalar.exe"
    RMDir "$INSTDIR"
    ; Made by the installer where the user had no per-user programs yet.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\${NOMBRE}.lnk"
    ; The program's data folder, where it keeps the order being built: gone
    ; once empty; an order left in it stays for the user, who is told where.
    RMDir "$LOCALAPPDATA\${PROGRAMA_CARPETA_DATOS}"
    ${If} ${FileExists} "$LOCALAPPDATA\${PROGRAMA_CARPETA_DATOS}\*.*"
        DetailPrint "Pedido sin terminar conservado en $LOCALAPPDATA\${PROGRAMA_CARPETA_DATOS}"
        MessageBox MB_OK|MB_ICONINFORMATION "Se conserva un pedido que no se terminó, en la carpeta$\r$\n$LOCALAPPDATA\${PROGRAMA_CARPETA_DATOS}$\r$\nPuede borrarla cuando ya no lo necesite." /SD IDOK
    ${EndIf}
    DeleteRegKey HKCU "${CLAVE_DESINSTALAR}"
    DeleteRegValue HKCU "${CLAVE_EMULACION}" "${PROGRAMA}"
    DeleteRegKey /ifempty HKCU "${CLAVE_EMULACION}"
    DeleteRegKey HKCU "${CLASES}\${TIPO_CATALOGO}"
    ; The extension, unless another program has taken it since.
    ReadRegStr $0 HKCU "${CLASES}\${EXTENSION_CATALOGO}" ""
    ${If} $0 == "${TIPO_CATALOGO}"
        DeleteRegKey HKCU "${CLASES}\${EXTENSION_CATALOGO}"
    ${EndIf}
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
!endif
