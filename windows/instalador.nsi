; The Windows installer: per user, without administrator rights, into the
; user's own programs folder, with a Start-menu entry and an uninstaller that
; removes every file and registry entry the installer or the program made.
; Built by scripts/windows.sh, which defines:
;   VERSION, SALIDA (the installer's file), ICONO (.ico), ARCHIVOS and
;   BORRAR (the files to install and to remove, listed from the staged tree).
; A 64-bit installer for a 64-bit program (and one that wine64 alone runs).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define NOMBRE "Consultar Bombas de Agua"
!define PROGRAMA "ConsultarBombasAgua.exe"
; The data folder the program makes in the user's local application data.
!define PROGRAMA_CARPETA_DATOS "ConsultarBombasAgua"
!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\ConsultarBombasAgua"
; Written by the program itself (the browser control's document mode).
!define CLAVE_EMULACION "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"

Name "${NOMBRE}"
OutFile "${SALIDA}"
Icon "${ICONO}"
UninstallIcon "${ICONO}"
InstallDir "$LOCALAPPDATA\Programs\ConsultarBombasAgua"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Spanish.nlf"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "Trevanto"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${NOMBRE}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetShellVarContext current
    !include "${ARCHIVOS}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Desinstalar.exe"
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
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    !include "${BORRAR}"
    Delete "$INSTDIR\Desinstalar.exe"
    RMDir "$INSTDIR"
    ; Made by the installer where the user had no per-user programs yet.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\${NOMBRE}.lnk"
    ; The program's data folder, where it keeps the order being built: gone
    ; once empty; an order left in it stays for the user.
    RMDir "$LOCALAPPDATA\${PROGRAMA_CARPETA_DATOS}"
    DeleteRegKey HKCU "${CLAVE_DESINSTALAR}"
    DeleteRegValue HKCU "${CLAVE_EMULACION}" "${PROGRAMA}"
    DeleteRegKey /ifempty HKCU "${CLAVE_EMULACION}"
SectionEnd
