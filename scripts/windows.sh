#!/usr/bin/env bash
# The Windows program, from the same sources, on this Debian machine: built
# with Debian's MinGW-w64 and the Qt for Windows of the toolchains folder
# (build-windows/), its platform, catalogue and headless window suites run
# under wine, its installer made (build-windows/ConsultarBombasAgua-<version>.exe)
# and the installed program checked on a private X server.
#   windows.sh              all of it
#   windows.sh instalador   build and installer only
# TOOLCHAINS_DIR: the folder holding the Qt archive (archivo_qt below); by default
# ../shared/toolchains beside the clone, else the first shared/toolchains
# above it. URL_BASE_BOMBAS and EMAIL_PEDIDOS, when set, are the build
# settings, as for the Linux build.
# Without the toolchain it says so in one line and succeeds, except in CI
# (CI set and not 0, as .ci/run does), where that is a failure.
set -eEuo pipefail
# A step that fails says which one it was.
trap 'echo "FAILED: windows.sh line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/support/espera.sh"
obra=$root/build-windows
solo_instalador=false
[[ ${1:-} == instalador ]] && solo_instalador=true
# The Qt for Windows: the archive's name and the folder it unpacks to.
qt_windows=qt-6.4.2-mingw64
archivo_qt=$qt_windows.tar.xz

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
if [[ ! -d $cache/$qt_windows ]]; then
  rm -rf "$cache.tmp"
  mkdir -p "$cache.tmp"
  tar -xJf "$toolchains/$archivo_qt" -C "$cache.tmp"
  rm -rf "$cache"
  mv "$cache.tmp" "$cache"
fi
qt=$cache/$qt_windows

ajustes=()
[[ -n ${URL_BASE_BOMBAS:-} ]] && ajustes+=("-DURL_BASE_BOMBAS=$URL_BASE_BOMBAS")
[[ -n ${EMAIL_PEDIDOS:-} ]] && ajustes+=("-DEMAIL_PEDIDOS=$EMAIL_PEDIDOS")
cmake -S "$root" -B "$obra" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${ajustes[@]}" >/dev/null
cmake --build "$obra" --parallel "$(nproc)"

# The build's compiler (the Qt toolchain file chose it), and the folders of
# its runtime DLLs, where it finds them.
compilador=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$obra"/CMakeFiles/*/CMakeCXXCompiler.cmake | head -n1)
[[ -x $compilador ]] || { echo "no C++ compiler in $obra/CMakeFiles" >&2; exit 1; }
carpeta_de() { dirname "$(realpath "$("$compilador" -print-file-name="$1")")"; }
mingw_gcc=$(carpeta_de libstdc++-6.dll)
mingw_lib=$(carpeta_de libwinpthread-1.dll)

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
  esperar_wine "making the prefix"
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

# The program's tree as installed, checked against the list of DLLs, and its installer.
programa=$obra/programa
bash "$root/packaging/windows/preparar.sh" "$obra" "$qt" "$compilador" "$programa"
instalador=$obra/ConsultarBombasAgua-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$obra/CMakeCache.txt").exe
bash "$root/packaging/windows/instalador.sh" "$obra" "$programa" "$instalador"

if ! $solo_instalador; then
  # The installed program with real input, on a private X server; the
  # suites' offscreen platform stays out of it.
  wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f </dev/null >/dev/null 2>&1
  wine reg delete 'HKCU\Environment' /v QT_QPA_FONTDIR /f </dev/null >/dev/null 2>&1
  wineserver -k
  esperar_wine "ending the suites' programs"
  bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/instalado.sh" "$instalador"
  # At Windows' display scales, on laptop screens with a taskbar: a panel
  # reserving the bottom 30 pixels of the desktop.
  cmake -S "$root/tests/support" -B "$obra/escritorio" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$obra/escritorio" >/dev/null
  panel=$obra/escritorio/panel_x11
  for pantalla in 1366x768 1920x1080; do
    for dpi in 120 144; do
      ESCRITORIO_PANTALLA=$pantalla ESCRITORIO_PANEL="$panel 30" \
        bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/escala.sh" "$instalador" "$dpi"
    done
  done
  # At 96 DPI the design's outer size is the work area's height less a
  # pixel or two: with a 40-pixel taskbar, as Windows counts the frame.
  ESCRITORIO_PANTALLA=1366x768 ESCRITORIO_PANEL="$panel 40" \
    bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/escala.sh" "$instalador" 96
  # The installer's last page, its title whole, at 96 and 144 DPI.
  for dpi in 96 144; do
    bash "$root/tests/support/escritorio.sh" bash "$root/tests/installation/windows/final.sh" "$instalador" "$dpi"
  done
  echo "Windows stage: $(( SECONDS - inicio )) s"
fi
