#!/usr/bin/env bash
# The installer's own pages under wine at a display scale (LogPixels), on a
# private desktop (tests/support/escritorio.sh), driven with the keyboard:
# the folder page's Enter installs, and the last page's title fits its place
# whole, as Windows draws it in that page's font.
# WINEPREFIX is the caller's, made for this run.
#   final.sh <installer.exe> <dpi>
set -eEuo pipefail
# A step that fails says which one it was.
trap 'echo "FAILED: final.sh line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
instalador=$1
dpi=$2
: "${WINEPREFIX:?a wine prefix of this run}"
unset WINEPATH

fallo() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../../support/espera.sh"
# The title packaging/windows/instalador.nsi gives the last page, and the
# font the installer's pages draw it in (the Modern UI's: its dialogs' font,
# 12 points, bold).
titulo='Consultar Bombas de Agua se ha instalado'
letra=('MS Shell Dlg' 12 700)

usuario=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
carpeta="$WINEPREFIX/drive_c/users/$usuario/AppData/Local/Programs/ConsultarBombasAgua"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
esperar_wine "setting $dpi DPI" || fallo "wine's server did not end"

consulta=$(mktemp -d)
wine "$instalador" </dev/null >/dev/null 2>&1 &
instalacion=$!
terminar() {
  # The last page is left without "Terminar", so the program is not started.
  kill "$instalacion" 2>/dev/null || true
  wait "$instalacion" 2>/dev/null || true
  [[ -f $carpeta/Desinstalar.exe ]] && { wine "$carpeta/Desinstalar.exe" /S </dev/null >/dev/null 2>&1 || true; }
  esperar_wine "uninstalling" || true
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f </dev/null >/dev/null 2>&1 || true
  rm -rf "$consulta"
}
trap terminar EXIT
x86_64-w64-mingw32-gcc -municode -O2 -o "$consulta/consulta.exe" "$(dirname "${BASH_SOURCE[0]}")/consulta.c" -lgdi32

ventana=''
for _ in $(seq 300); do
  kill -0 "$instalacion" 2>/dev/null || fallo "the installer ended"
  ventana=$(xdotool search --onlyvisible --name 'Consultar Bombas de Agua' 2>/dev/null | head -n1) || true
  [[ -n $ventana ]] && break
  sleep 0.2
done
[[ -n $ventana ]] || fallo "no installer window"
nombre=$(xdotool getwindowname "$ventana")
for _ in $(seq 600); do
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$ventana" ]] && break
  xdotool windowactivate "$ventana" 2>/dev/null || true
  sleep 0.1
done
[[ $(xdotool getwindowfocus 2>/dev/null) == "$ventana" ]] || fallo "the installer's window did not take the focus in a minute"
# The folder page's default button installs; the files page goes on by
# itself to the last page.
xdotool key Return

medida='' rc=1
for _ in $(seq 300); do
  kill -0 "$instalacion" 2>/dev/null || fallo "the installer ended before its last page"
  rc=0
  medida=$(wine "$consulta/consulta.exe" cabe "$nombre" "$titulo" "${letra[@]}" 2>/dev/null | tr -d '\r') || rc=$?
  (( rc != 1 )) && break
  sleep 0.2
done
(( rc != 1 )) || fallo "no last page titled \"$titulo\" in \"$nombre\""
(( rc == 0 )) || fallo "at $dpi DPI the last page's title does not fit: it needs $medida (rc $rc)"
echo "  ok: at $dpi DPI, the last page's title takes $medida"
