#!/usr/bin/env bash
# The installer of the staged program tree (preparar.sh), listing exactly
# its files to install and to remove, at most 40 MB. Runs the uninstaller's
# writer under wine (WINEPREFIX as the caller set it).
#   instalador.sh <build folder> <programa> <installer to write>
set -euo pipefail
aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
obra=$1 programa=$2 instalador=$3
ruta_windows() { local p=${1//\//\\}; echo "Z:$p"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$obra/CMakeCache.txt")
nsis=$obra/nsis
mkdir -p "$nsis"
: >"$nsis/archivos.nsh"
: >"$nsis/borrar.nsh"
while IFS= read -r carpeta; do
  rel=${carpeta#"$programa"}
  echo "SetOutPath \"\$INSTDIR${rel//\//\\}\"" >>"$nsis/archivos.nsh"
  find "$carpeta" -maxdepth 1 -type f | sort | while IFS= read -r f; do
    echo "File \"$f\"" >>"$nsis/archivos.nsh"
    r=${f#"$programa"/}
    echo "Delete \"\$INSTDIR\\${r//\//\\}\"" >>"$nsis/borrar.nsh"
  done
done < <(find "$programa" -type d | sort)
find "$programa" -mindepth 1 -type d | sort -r | while IFS= read -r carpeta; do
  r=${carpeta#"$programa"/}
  echo "RMDir \"\$INSTDIR\\${r//\//\\}\"" >>"$nsis/borrar.nsh"
done
nsis_comun=(-V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DICONO="$obra/app/ConsultarBombasAgua.ico")
# The uninstaller first, made by a build of its own (its own version
# resource) that writes it when run, then the installer that carries it.
rm -f "$nsis/Desinstalar.exe"
makensis "${nsis_comun[@]}" -DESCRITOR="$nsis/escritor.exe" -DDESINSTALADOR="$(ruta_windows "$nsis/Desinstalar.exe")" \
  -DBORRAR="$nsis/borrar.nsh" "$aqui/instalador.nsi" >/dev/null
wine "$nsis/escritor.exe" </dev/null >/dev/null 2>&1 || true
[[ -f $nsis/Desinstalar.exe ]] || { echo "the uninstaller was not written" >&2; exit 1; }
makensis "${nsis_comun[@]}" -DSALIDA="$instalador" -DDESINSTALADOR="$nsis/Desinstalar.exe" \
  -DARCHIVOS="$nsis/archivos.nsh" "$aqui/instalador.nsi" >/dev/null
tamano=$(stat -c %s "$instalador")
echo "Installer: $instalador ($(( tamano / 1024 / 1024 )) MB)"
(( tamano <= 40 * 1024 * 1024 )) || { echo "the installer is over 40 MB" >&2; exit 1; }
