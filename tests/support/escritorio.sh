#!/usr/bin/env bash
# Runs a command on a desktop of its own: a private X server (Xvfb) with a
# window manager (openbox), so frames, focus, activation and modal boxes
# behave as on a user's screen. Each run gets its own display number, so
# tests running side by side never take each other's focus.
#   escritorio.sh <command> [args...]
# The desktop can be set from the environment:
#   ESCRITORIO_PANTALLA  the screen's size, WxH (1280x1024 by default)
#   ESCRITORIO_DPI       the desktop's font resolution (Xft.dpi), which sets
#                        the programs' scale: 120 is 125 %, 144 is 150 %
#   ESCRITORIO_PANEL     a command that shows a panel reserving an edge of the
#                        screen; the command runs once the panel has shrunk
#                        the work area
set -eEuo pipefail
trap 'echo "FAILED: escritorio.sh line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR

source "$(dirname "${BASH_SOURCE[0]}")/espera.sh"

tmp=$(mktemp -d)
xvfb_pid='' wm_pid=''
terminar() {
  [[ -n ${panel_pid:-} ]] && kill "$panel_pid" 2>/dev/null
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap terminar EXIT

# -displayfd: the server picks a free display number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${ESCRITORIO_PANTALLA:-1280x1024}x24" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
servidor_listo() {
  [[ -s $tmp/display ]] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
  return 1
}
esperar 120 "the X server (Xvfb) to accept clients" servidor_listo || { cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm_pid=$!
# The window manager is up once it has announced itself on the root window.
gestor_listo() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  kill -0 "$wm_pid" 2>/dev/null || { echo "the window manager ended" >&2; cat "$tmp/wm.log" >&2; exit 1; }
  return 1
}
esperar 120 "the window manager (openbox) to announce itself on the root window" gestor_listo \
  || { cat "$tmp/wm.log" >&2; exit 1; }

# The desktop's resources, where toolkits read the font resolution.
if [[ -n ${ESCRITORIO_DPI:-} ]]; then
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$ESCRITORIO_DPI")"
fi

panel_pid=''
if [[ -n ${ESCRITORIO_PANEL:-} ]]; then
  # The work area as the window manager first announces it, without the panel.
  area_anunciada() { [[ $(xprop -root _NET_WORKAREA 2>/dev/null) == *' = '* ]]; }
  esperar 120 "the window manager's first work area" area_anunciada || exit 1
  area_entera=$(xprop -root _NET_WORKAREA)
  $ESCRITORIO_PANEL &
  panel_pid=$!
  # A loaded machine may take the window manager many seconds to place the
  # panel and take its strut out of the work area.
  area_con_panel() {
    [[ $(xprop -root _NET_WORKAREA 2>/dev/null) != "$area_entera" ]] && return 0
    kill -0 "$panel_pid" 2>/dev/null || { echo "the panel ended" >&2; exit 1; }
    return 1
  }
  esperar 180 "the panel's strut to leave the work area ($area_entera)" area_con_panel \
    || { cat "$tmp/wm.log" >&2; exit 1; }
fi

export QT_QPA_PLATFORM=xcb
# The program keeps its order's journal in the user's data folder: a private
# one, so no test meets an order that another run left behind.
export XDG_DATA_HOME="$tmp/datos"
unset WAYLAND_DISPLAY
trap - ERR
set +e
"$@"
rc=$?
set -e
exit $rc
