#!/usr/bin/env bash
# The Windows program, from the same sources, on this Debian machine: built
# with Debian's MinGW-w64 and the Qt for Windows of the toolchains folder
# (build-windows/), its platform, catalogue and headless window suites run
# under wine, its installer made (build-windows/ConsultarBombasAgua-<version>.exe)
# and the installed program checked on a private X server.
#   windows.sh              all of it
#   windows.sh instalador   build and installer only
# TOOLCHAINS_DIR: the folder holding qt-6.4.2-mingw64.tar.xz; by default
# ../shared/toolchains beside the clone, else the first shared/toolchains
# above it. URL_BASE_BOMBAS and EMAIL_PEDIDOS, when set, are the build
# settings, as for the Linux build.
# Without the toolchain it says so in one line and succeeds, except in CI
# (CI set and not 0, as .ci/run does), where that is a failure.
set -eEuo pipefail
# A step that fails says which one it was.
trap 'echo "FAILED: windows.sh line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
obra=$root/build-windows
solo_instalador=false
[[ ${1:-} == instalador ]] && solo_instalador=true
archivo_qt=qt-6.4.2-mingw64.tar.xz

en_ci() { [[ -n ${CI:-} && ${CI:-} != 0 && ${CI:-} != false ]]; }

buscar_toolchain() {
  if [[ -n ${TOOLCHAINS_DIR:-} ]]; then
    echo "$TOOLCHAINS_DIR"
    return
  fi
  local carpeta=$root/..
  [[ -f $carpeta/shared/toolchains/$archivo_qt ]] && { echo "$carpeta/shared/toolchains"; return; }
  carpeta=$root
  while [[ $carpeta != / ]]; do
    carpeta=$(dirname "$carpeta")
    [[ -f $carpeta/shared/toolchains/$archivo_qt ]] && { echo "$carpeta/shared/toolchains"; return; }
  done
  echo "$root/../shared/toolchains"
}
toolchains=$(buscar_toolchain)
if [[ ! -f $toolchains/$archivo_qt ]]; then
  motivo="no $archivo_qt in $toolchains (set TOOLCHAINS_DIR)"
  if en_ci; then
    echo "Windows: $motivo; in CI the Windows build and tests are required." >&2
    exit 1
  fi
  echo "Windows tests skipped: $motivo."
  exit 0
fi

inicio=$SECONDS
bash "$root/scripts/setup.sh"

# Unpacked once per archive, outside the clone, keyed by its checksum.
suma=$(sha256sum "$toolchains/$archivo_qt" | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/consultar-bombas-agua/qt-mingw64-$suma
if [[ ! -d $cache/qt-6.4.2-mingw64 ]]; then
  rm -rf "$cache.tmp"
  mkdir -p "$cache.tmp"
  tar -xJf "$toolchains/$archivo_qt" -C "$cache.tmp"
  rm -rf "$cache"
  mv "$cache.tmp" "$cache"
fi
qt=$cache/qt-6.4.2-mingw64
mingw_gcc=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
mingw_lib=/usr/x86_64-w64-mingw32/lib

ajustes=()
[[ -n ${URL_BASE_BOMBAS:-} ]] && ajustes+=("-DURL_BASE_BOMBAS=$URL_BASE_BOMBAS")
[[ -n ${EMAIL_PEDIDOS:-} ]] && ajustes+=("-DEMAIL_PEDIDOS=$EMAIL_PEDIDOS")
cmake -S "$root" -B "$obra" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${ajustes[@]}" >/dev/null
cmake --build "$obra" --parallel "$(nproc)"

# A wine prefix of this run's own, made once and removed at the end. The
# tests run with wine's browser parts disabled: the browser control then
# cannot be created, as where the system has none, and the pane's fallback
# is what shows.
tmp=$(mktemp -d)
export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEDLLOVERRIDES="mshtml=;ieframe=;shdocvw="
export WINEPATH="$qt/bin;$mingw_gcc;$mingw_lib"
terminar() {
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap terminar EXIT
ruta_windows() { local p=${1//\//\\}; echo "Z:$p"; }

if ! $solo_instalador; then
  wineboot -i </dev/null >/dev/null 2>&1
  # Wine passes no QT_* variable from Linux to Windows programs: the suites
  # get theirs from the prefix's environment. The offscreen platform finds
  # the design's fonts only in a folder it is given.
  # Its screen as large as a desktop's (tests/CMakeLists.txt), named by its
  # path from the root of the drive the suites run on: the platform's
  # options are separated by colons.
  wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "offscreen:configfile=$root/tests/support/pantalla_offscreen.json" /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(ruta_windows "$obra/app/fuentes")" /f </dev/null >/dev/null 2>&1
  wineserver -w
  # wine's own services start with the first program: started here, away
  # from CTest's output pipes, which they would otherwise keep open.
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1

  # The toolkit's Spanish texts, where the program brings them: beside the suites.
  mkdir -p "$obra/translations"
  cp /usr/share/qt6/translations/qtbase_es.qm "$obra/translations/"

  echo "Windows suites under wine:"
  set +e
  (cd "$obra" && ctest -L windows --parallel "$(nproc)" --timeout 300 --output-on-failure)
  resultado=$?
  set -e
  for resultados in "$obra"/tst_*.txt; do
    printf '  %-22s %s\n' "$(basename "$resultados" .txt)" "$(grep -a '^Totals:' "$resultados" | tr -d '\r')"
  done
  [[ $resultado -eq 0 ]] || exit "$resultado"
fi

# The program's tree as installed, checked against the list of DLLs.
programa=$obra/programa
rm -rf "$programa" "$obra/instalar"
cmake --install "$obra" --prefix "$obra/instalar" --strip >/dev/null
mkdir -p "$programa"
cp -r "$obra/instalar/bin/." "$programa/"
while read -r origen camino destino; do
  [[ -z $origen || $origen == \#* ]] && continue
  case $origen in
    qt) fuente=$qt/$camino ;;
    mingw) fuente=/usr/$camino ;;
    debian) fuente=/usr/share/$camino ;;
    *) echo "packaging/windows/dlls.txt: unknown origin $origen" >&2; exit 1 ;;
  esac
  mkdir -p "$programa/$destino"
  cp "$fuente" "$programa/$destino/"
done <"$root/packaging/windows/dlls.txt"
x86_64-w64-mingw32-strip --strip-unneeded "$programa"/lib*.dll

mapfile -t sistema < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/packaging/windows/sistema.txt" | grep -v '^$')
mapfile -t enviados < <(cd "$programa" && find . -name '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')
declare -A importados=()
falta=0
while IFS= read -r binario; do
  while read -r dll; do
    dll=$(tr 'A-Z' 'a-z' <<<"$dll")
    importados[$dll]=1
    if ! printf '%s\n' "${enviados[@]}" "${sistema[@]}" | tr 'A-Z' 'a-z' | grep -qxF "$dll"; then
      echo "${binario#"$programa"/} imports $dll, which is neither shipped nor part of Windows" >&2
      falta=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$binario" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$programa" -name '*.exe' -o -name '*.dll')
for dll in $(cd "$programa" && find . -maxdepth 1 -name '*.dll' -printf '%f\n'); do
  [[ $dll == navegador_motor.dll ]] && continue # loaded by the program, not imported
  [[ -n ${importados[$(tr 'A-Z' 'a-z' <<<"$dll")]:-} ]] || { echo "$dll is shipped but nothing imports it" >&2; falta=1; }
done
[[ $falta -eq 0 ]] || exit 1

# The installer, listing exactly the staged files to install and to remove.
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
instalador=$obra/ConsultarBombasAgua-$version.exe
nsis_comun=(-V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DICONO="$obra/app/ConsultarBombasAgua.ico")
# The uninstaller first, made by a build of its own (its own version
# resource) that writes it when run, then the installer that carries it.
rm -f "$nsis/Desinstalar.exe"
makensis "${nsis_comun[@]}" -DESCRITOR="$nsis/escritor.exe" -DDESINSTALADOR="$(ruta_windows "$nsis/Desinstalar.exe")" \
  -DBORRAR="$nsis/borrar.nsh" "$root/packaging/windows/instalador.nsi" >/dev/null
wine "$nsis/escritor.exe" </dev/null >/dev/null 2>&1 || true
[[ -f $nsis/Desinstalar.exe ]] || { echo "the uninstaller was not written" >&2; exit 1; }
makensis "${nsis_comun[@]}" -DSALIDA="$instalador" -DDESINSTALADOR="$nsis/Desinstalar.exe" \
  -DARCHIVOS="$nsis/archivos.nsh" "$root/packaging/windows/instalador.nsi" >/dev/null
tamano=$(stat -c %s "$instalador")
echo "Installer: $instalador ($(( tamano / 1024 / 1024 )) MB)"
(( tamano <= 40 * 1024 * 1024 )) || { echo "the installer is over 40 MB" >&2; exit 1; }

if ! $solo_instalador; then
  # The installed program with real input, on a private X server; the
  # suites' offscreen platform stays out of it.
  wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f </dev/null >/dev/null 2>&1
  wine reg delete 'HKCU\Environment' /v QT_QPA_FONTDIR /f </dev/null >/dev/null 2>&1
  wineserver -k
  wineserver -w
  bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/instalado.sh" "$instalador"
  # At Windows' display scales, on laptop screens with a taskbar: a panel
  # reserving the bottom 30 pixels of the desktop.
  g++ -O2 -o "$tmp/panel_x11" "$root/tests/support/panel_x11.cpp" -lxcb
  for pantalla in 1366x768 1920x1080; do
    for dpi in 120 144; do
      ESCRITORIO_PANTALLA=$pantalla ESCRITORIO_PANEL="$tmp/panel_x11 30" \
        bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/escala.sh" "$instalador" "$dpi"
    done
  done
  # At 96 DPI the design's outer size is the work area's height less a
  # pixel or two: with a 40-pixel taskbar, as Windows counts the frame.
  ESCRITORIO_PANTALLA=1366x768 ESCRITORIO_PANEL="$tmp/panel_x11 40" \
    bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/escala.sh" "$instalador" 96
  # The installer's last page, its title whole, at 96 and 144 DPI.
  for dpi in 96 144; do
    bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/final.sh" "$instalador" "$dpi"
  done
  echo "Windows stage: $(( SECONDS - inicio )) s"
fi
