#!/usr/bin/env bash
# Runs on a private desktop (tests/support/escritorio.sh): starts an installed
# program, lists every pump with "Ver Piezas esta Marca", clicks the second
# one and waits until the local server has been asked for its product page.
#   pagina_instalada.sh <installed prefix> <server log> <code of the second pump>
set -euo pipefail
prefijo=$1 registro=$2 codigo=$3

fallo() { echo "FAILED: $*" >&2; exit 1; }

# The web engine refuses to run as root without this; a normal user keeps its sandbox.
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
"$prefijo/bin/ConsultarBombasAgua" >"$prefijo/../programa.log" 2>&1 &
programa=$!
trap 'kill $programa 2>/dev/null || true' EXIT

# The window's X id: polled, as a search fails outright when a window goes
# away in the middle of it.
buscar_ventana() {
  ventana=''
  for _ in $(seq 600); do
    ventana=$(xdotool search --onlyvisible --pid "$programa" --name '^Form1$' 2>/dev/null | head -n1) || true
    [[ -n $ventana ]] && return
    kill -0 "$programa" 2>/dev/null || { cat "$prefijo/../programa.log" >&2; fallo "the program ended"; }
    sleep 0.1
  done
  fallo "no window"
}
buscar_ventana

# The menu entry is tied to the window by its class.
clase=$(sed -n 's/^StartupWMClass=//p' "$prefijo"/share/applications/*.desktop)
xprop -id "$ventana" WM_CLASS | grep -q "\"$clase\"\$" \
  || fallo "WM_CLASS $(xprop -id "$ventana" WM_CLASS) is not StartupWMClass $clase"

# Waits until the server has been asked for a page.
esperar_pedida() {
  for _ in $(seq 600); do
    grep -q "$1" "$registro" && return
    kill -0 "$programa" 2>/dev/null || { cat "$prefijo/../programa.log" >&2; fallo "the program ended"; }
    sleep 0.1
  done
  cat "$registro" "$prefijo/../programa.log" >&2
  fallo "no request for $1"
}

# Controls stand at fixed places in the window: "Ver Piezas esta Marca" at
# (128, 66, 225 x 25), the pump list at (8, 88) with entries 13 px high.
# The first press also takes the focus out of the reference box, which
# searches its code and shows that pump's page; once that page is asked for,
# the button is pressed again, so every pump is listed whatever that first
# focus change did to the press.
xdotool mousemove --window "$ventana" 240 78 click 1
esperar_pedida "GET /images/bombasagua/"
xdotool mousemove --window "$ventana" 240 78 click 1
xdotool mousemove --window "$ventana" 40 108 click 1
esperar_pedida "GET /images/bombasagua/$codigo.html "

# The engine module in use is the installed one.
modulos=$(grep -F libnavegador_motor.so "/proc/$programa/maps" | awk '{ print $6 }' | sort -u)
[[ $modulos == "$(cd "$prefijo" && pwd)"/lib/*/consultar-bombas-agua/libnavegador_motor.so ]] \
  || fallo "libnavegador_motor.so loaded from: $modulos"

# The engine's start tells nothing on standard error when all is well.
if grep -F 'qt.webenginecontext' "$prefijo/../programa.log"; then
  fallo "the engine described its set-up on standard error"
fi
