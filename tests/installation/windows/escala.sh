#!/usr/bin/env bash
# The installed program under wine at a display scale (LogPixels), on a
# private desktop (tests/support/escritorio.sh) whose screen size and bottom
# panel the caller sets: the window "Form1", frame included, lies inside the
# work area of its screen as Windows counts it.
# WINEPREFIX is the caller's, made for this run.
#   escala.sh <installer.exe> <dpi>
set -eEuo pipefail
# A step that fails says which one it was.
trap 'echo "FAILED: escala.sh line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
instalador=$1
dpi=$2
: "${WINEPREFIX:?a wine prefix of this run}"
unset WINEPATH # the installed program finds everything in its own folder

fallo() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../../support/espera.sh"

usuario=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
carpeta="$WINEPREFIX/drive_c/users/$usuario/AppData/Local/Programs/ConsultarBombasAgua"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
esperar_wine "setting $dpi DPI" || fallo "wine's server did not end"
wine "$instalador" /S </dev/null >/dev/null 2>&1 || fallo "the installer failed"

consulta=$(mktemp -d)
registro=$consulta/registro
wine "$carpeta/ConsultarBombasAgua.exe" </dev/null >"$registro" 2>&1 &
programa=$!
terminar() {
  kill "$programa" 2>/dev/null || true
  wait "$programa" 2>/dev/null || true
  wine "$carpeta/Desinstalar.exe" /S </dev/null >/dev/null 2>&1 || true
  esperar_wine "uninstalling" || true
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f </dev/null >/dev/null 2>&1 || true
  rm -rf "$consulta"
}
trap terminar EXIT
x86_64-w64-mingw32-gcc -municode -O2 -o "$consulta/consulta.exe" "$(dirname "${BASH_SOURCE[0]}")/consulta.c" -lgdi32
trabajo() { wine "$consulta/consulta.exe" trabajo Form1 2>/dev/null | tr -d '\r'; }

# Fitted once framed: it may take the window a moment. Measured once the
# window manager is done with it: inside the work area, and the same in two
# reads in a row.
medida=''
anterior=''
asentada=''
for _ in $(seq 300); do
  kill -0 "$programa" 2>/dev/null || fallo "the program ended: $(tail -n 5 "$registro")"
  if medida=$(trabajo); then
    [[ $medida == "$anterior" ]] && { asentada=1; break; }
    anterior=$medida
  else
    anterior=''
  fi
  sleep 0.2
done
[[ -n $asentada ]] || fallo "at $dpi DPI the window ($medida) was not still inside the work area within a minute"
trabajo >/dev/null || fallo "at $dpi DPI the window ($medida) is not inside the work area"
grep -qi 'DpiAwareness\|failed' "$registro" && fallo "the program warned: $(grep -i 'DpiAwareness\|failed' "$registro")"
echo "  ok: at $dpi DPI, Form1 $medida"
