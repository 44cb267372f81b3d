#!/usr/bin/env bash
# The Windows installer and the installed program under wine, on a private
# desktop (tests/support/escritorio.sh), driven with the X server's own input:
# silent install without administrator rights; the window "Form1" at its
# 1024x739 outer size; a reference typed and Tab shows its pump; "Añadir al
# Pedido" then a double click on the memo put the order line, ended by CR LF,
# on the clipboard (wine shares it with X); closing with lines not copied
# asks first; killed, the next start offers the order; the browser pane, without a browser control, says so in one
# line; the uninstaller leaves nothing behind.
# WINEPREFIX is the caller's, made for this run; wine's browser parts are
# disabled (WINEDLLOVERRIDES), so the control cannot be created.
#   instalado.sh <installer.exe>
set -eEuo pipefail
# A step that fails says which one it was.
trap 'echo "FAILED: instalado.sh line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
instalador=$1
: "${WINEPREFIX:?a wine prefix of this run}"
unset WINEPATH # the installed program finds everything in its own folder

fallo() { echo "FAILED: $*" >&2; [[ -f ${registro:-} ]] && tail -n 20 "$registro" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../../support/espera.sh"
ok() { echo "  ok: $*"; }

usuario=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
locales="$WINEPREFIX/drive_c/users/$usuario/AppData/Local"
carpeta="$locales/Programs/ConsultarBombasAgua"
menu="$WINEPREFIX/drive_c/users/$usuario/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Consultar Bombas de Agua.lnk"
clave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ConsultarBombasAgua'
emulacion='HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'
extension='HKCU\Software\Classes\.catbombas'
tipo='HKCU\Software\Classes\ConsultarBombasAgua.Catalogo'

# Everything the prefix holds before, to compare after the uninstaller.
antes=$(mktemp)
registro=$(mktemp)
trap 'rm -f "$antes" "$registro" "$antes.despues"' EXIT
(cd "$WINEPREFIX/drive_c" && find . | sort) >"$antes"

wine "$instalador" /S </dev/null >/dev/null 2>&1 || fallo "the installer failed"
[[ -f $carpeta/ConsultarBombasAgua.exe ]] || fallo "no program in $carpeta"
[[ -f $menu ]] || fallo "no Start-menu entry"
wine reg query "$clave" /v UninstallString 2>/dev/null | grep -q 'Desinstalar.exe' || fallo "no uninstall entry"
ok "silent per-user install into AppData\\Local\\Programs, Start-menu entry, uninstall entry"

# The catalogue file's type: its extension names it, and its open command
# starts the installed program with the file.
wine reg query "$extension" /ve 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ *ConsultarBombasAgua\.Catalogo$' \
  || fallo "the extension .catbombas is not the program's file type"
orden=$(wine reg query "$tipo\\shell\\open\\command" /ve 2>/dev/null | tr -d '\r')
grep -qF "ConsultarBombasAgua\\ConsultarBombasAgua.exe\" \"%1\"" <<<"$orden" \
  || fallo "the file type's open command: $orden"
ok ".catbombas opens with the installed program: $(sed -n 's/.*REG_SZ *//p' <<<"$orden")"

# What Windows shows of each file (Properties, Task Manager): its version
# resource; and the program's manifest. The strings of a version resource
# are UTF-16: read with their zero bytes dropped.
version=$(wine reg query "$clave" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '/DisplayVersion/ {print $3}')
descripcion() { wrestool -x --raw -t 16 "$1" 2>/dev/null | tr -d '\0'; }
for par in "ConsultarBombasAgua.exe:Consultar Bombas de Agua" \
           "navegador_motor.dll:Consultar Bombas de Agua: página de producto" \
           "Desinstalar.exe:Desinstalador de Consultar Bombas de Agua"; do
  archivo=${par%%:*} esperada=${par#*:}
  recurso=$(descripcion "$carpeta/$archivo" | iconv -f latin1 -t utf-8)
  grep -qF "FileDescription$esperada" <<<"$recurso" || fallo "$archivo: no description \"$esperada\""
  grep -qF "ProductVersion$version" <<<"$recurso" || fallo "$archivo: no product version $version"
  grep -qF "CompanyNameTrevanto" <<<"$recurso" || fallo "$archivo: no company"
done
grep -qF "FileDescriptionInstalador de Consultar Bombas de Agua" <<<"$(descripcion "$instalador")" \
  || fallo "the installer's description"
manifiesto=$(wrestool -x --raw -t 24 -n 1 "$carpeta/ConsultarBombasAgua.exe" 2>/dev/null)
grep -q '<dpiAwareness[^>]*>PerMonitorV2' <<<"$manifiesto" || fallo "no per-monitor DPI awareness in the manifest"
grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$manifiesto" || fallo "the manifest names no Windows 10"
ok "version $version and descriptions of the program, the engine module and the uninstaller; the manifest's DPI awareness"
tamano=$(wine reg query "$clave" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ {print $3}')
en_disco=$(du -sk "$carpeta" | cut -f1)
[[ -n $tamano ]] && (( tamano > en_disco * 9 / 10 && tamano < en_disco * 11 / 10 )) \
  || fallo "EstimatedSize ${tamano:-missing}, the folder holds ${en_disco} KB"
ok "EstimatedSize $((tamano)) KB"

# wine hands a page for the default browser to winebrowser, which runs the
# first program of this list: here one that notes the address.
navegador=$(mktemp)
abiertas=$(mktemp)
printf '#!/bin/sh\necho "$1" >>%s\n' "$abiertas" >"$navegador"
chmod +x "$navegador"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$navegador" /f </dev/null >/dev/null 2>&1

cerrar_programa() { kill "$programa" 2>/dev/null || true; wait "$programa" 2>/dev/null || true; }
trap 'cerrar_programa; rm -rf "$antes" "$registro" "$antes.despues" "$navegador" "$abiertas" "${consulta:-}"' EXIT

# Starts the installed program and waits for its window.
arrancar() {
  wine "$carpeta/ConsultarBombasAgua.exe" </dev/null >"$registro" 2>&1 &
  programa=$!
  ventana=''
  for _ in $(seq 600); do
    ventana=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1) || true
    [[ -n $ventana ]] && break
    kill -0 "$programa" 2>/dev/null || fallo "the program ended"
    sleep 0.1
  done
  [[ -n $ventana ]] || fallo "no window Form1"
}

# Keys go through the X server's real input path (XTEST) to the window that
# has the focus, as a keyboard's do, once the window meant has it. xdotool's
# "--window" sends each event to a window id instead: a key that closes a
# box has its press go in and its release sent to a window no longer there,
# so the X server holds the key down and repeats it into the next window
# that takes the focus (a box of the program started after it).
enfocar() {
  local w=$1
  for _ in $(seq 600); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$w" ]] && return 0
    xdotool windowactivate "$w" 2>/dev/null || true
    sleep 0.1
  done
  fallo "the window $w ($(xdotool getwindowname "$w" 2>/dev/null)) does not take the focus"
}
teclas() { enfocar "$1"; shift; xdotool key "$@"; }
escribir() { enfocar "$1"; xdotool type --delay 30 "$2"; }

# Waits for a box of the window (one that belongs to it): its id in $pregunta.
# A program just started asks once its window is on screen, which under a
# loaded machine takes a while.
esperar_caja() {
  pregunta=''
  for _ in $(seq 600); do
    pregunta=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$ventana" | while read -r w; do
      xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q "$(printf '0x%x' "$ventana")" && echo "$w"; done | head -n1) || true
    [[ -n $pregunta ]] && break
    kill -0 "$programa" 2>/dev/null || fallo "the program ended without $1"
    sleep 0.1
  done
  [[ -n $pregunta ]] || { mostrar_pantalla; fallo "no box: $1"; }
}

# Waits for the box $pregunta to close and the window to be the one in
# Windows' foreground again: the program is back at the order.
esperar_vuelta() {
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$pregunta" || break
    kill -0 "$programa" 2>/dev/null || fallo "the program ended after $1"
    sleep 0.1
  done
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$pregunta" \
    && { mostrar_pantalla; fallo "the box did not close after $1 within a minute"; }
  for _ in $(seq 600); do
    preguntar activa Form1 >/dev/null && return 0
    kill -0 "$programa" 2>/dev/null || fallo "the program ended after $1"
    sleep 0.1
  done
  mostrar_pantalla
  fallo "Form1 was not the window in the foreground within a minute after $1"
}

# What there is when a step fails: the windows on screen, the one with the
# focus, and the order's folder.
mostrar_pantalla() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    echo "  window $w: $(xdotool getwindowname "$w" 2>/dev/null)" >&2; done
  echo "  focus: $(xdotool getwindowfocus 2>/dev/null)" >&2
  ls -la "$locales/ConsultarBombasAgua" >&2 2>&1 || true
}

arrancar

# What only Windows can tell (the outer size, the clipboard's CR LF), asked
# of it by a small program of the test's own.
consulta=$(mktemp -d)
x86_64-w64-mingw32-gcc -municode -O2 -o "$consulta/consulta.exe" "$(dirname "${BASH_SOURCE[0]}")/consulta.c" -lgdi32
preguntar() { wine "$consulta/consulta.exe" "$@" 2>/dev/null | tr -d '\r'; }
# The outer size as Windows has it: under wine the frame is the X window manager's.
exterior() { preguntar exterior Form1; }
for _ in $(seq 600); do
  [[ $(exterior) == 1024x739 ]] && break
  sleep 0.1
done
[[ $(exterior) == 1024x739 ]] || fallo "outer size $(exterior), not 1024x739"
ok "window Form1, outer size 1024x739"

# The reference box has the focus once the window is active; Tab leaves it,
# which searches. DOLZ A234 is KVR E117, whose cost is 13.78.
teclas "$ventana" ctrl+a
escribir "$ventana" a234
teclas "$ventana" Tab
sleep 1
# Quantity (928, 106) in the window, then "Añadir al Pedido" (792, 164).
xdotool mousemove --window "$ventana" 960 120 click --repeat 3 1
escribir "$ventana" 2
sleep 0.5
xdotool mousemove --window "$ventana" 896 176 click 1
sleep 0.5

# Closing with the line not copied asks; "Volver al pedido" (Escape) keeps the window.
teclas "$ventana" alt+F4
esperar_caja "asking before closing"
teclas "$pregunta" Escape
esperar_vuelta "going back to the order"
kill -0 "$programa" 2>/dev/null || fallo "the program closed although the user went back to the order"
ok "closing with the order not copied asks"

# Killed, as a crash ends it: wine gives the next process the same number
# almost always. Started again, the program offers the order, and Enter
# restores it (the clipboard below holds the restored line).
kill -KILL "$programa" 2>/dev/null || true
wait "$programa" 2>/dev/null || true
for _ in $(seq 600); do
  xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1 && fallo "the killed program's window is still there"
# The killed process's file locks are released once wine's server has done
# with it; until then a new program would find the order still held by a
# running window. Windows releases them as the process ends.
esperar_wine "the program was killed" || fallo "the killed program's files are still held"
arrancar
esperar_caja "the question about the order left behind"
teclas "$pregunta" Return
esperar_vuelta "restoring the order"
ok "killed with a line not copied, the next start offers the order"

# A double click on the memo (792, 192, 220 x 401) copies the order.
# The test's own text first, and once wine has taken it from X: taken
# later, wine's copy of the X clipboard would replace the program's.
echo -n vacio | xclip -selection clipboard
for _ in $(seq 600); do
  [[ $(preguntar portapapeles) == vacio ]] && break
  sleep 0.1
done
# The window is the one Windows has in the foreground, not only the one
# with X's focus: wine activates it a moment after the box it owned closes,
# and a press before that only activates it, so the two make no double click.
enfocar "$ventana"
for _ in $(seq 600); do
  preguntar activa Form1 >/dev/null && break
  sleep 0.1
done
preguntar activa Form1 >/dev/null || { mostrar_pantalla; fallo "Form1 is not the window in the foreground"; }
xdotool mousemove --window "$ventana" 880 200 click --repeat 2 --delay 80 1
portapapeles=''
desde=$SECONDS
for _ in $(seq 600); do
  portapapeles=$(preguntar portapapeles) || true
  [[ -n $portapapeles && $portapapeles != vacio ]] && break
  sleep 0.1
done
[[ $portapapeles =~ ^A234=E117=\ 2\ =\ 27[.,]56\\r\\n$ ]] \
  || { mostrar_pantalla; fallo "the clipboard holds [$portapapeles], not the line A234=E117= 2 = 27,56 and CR LF"; }
ok "A234 + Tab shows E117; the order line ${portapapeles} on the clipboard (after $((SECONDS - desde)) s)"

# No browser control here: the pane says so in one line and the pump's page
# went to the default browser instead.
for _ in $(seq 600); do
  grep -q '/E117\.html$' "$abiertas" && break
  sleep 0.1
done
grep -q '/images/bombasagua/E117\.html$' "$abiertas" \
  || fallo "the default browser was not given E117's page (it got: $(tr '\n' ' ' <"$abiertas"))"
ok "without the browser control, E117's page opened in the default browser"
teclas "$ventana" alt+F4
for _ in $(seq 600); do
  kill -0 "$programa" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$programa" 2>/dev/null && fallo "the program did not close once the order was copied"
ok "closes without asking once the order is copied"

wine reg query "$emulacion" /v ConsultarBombasAgua.exe 2>/dev/null | grep -q 0x2af9 \
  || fallo "the browser control's document mode (11001) is not set for the program"
ok "FEATURE_BROWSER_EMULATION 11001 for ConsultarBombasAgua.exe"

wine "$carpeta/Desinstalar.exe" /S </dev/null >/dev/null 2>&1 || fallo "the uninstaller failed"
# The uninstaller copies itself elsewhere and runs from there: wait for it.
esperar_wine "uninstalling" || fallo "the uninstaller did not end"
[[ ! -e $carpeta ]] || fallo "the uninstaller left $(cd "$carpeta" && find . -mindepth 1 | head -n3 | tr '\n' ' ')"
[[ ! -e $menu ]] || fallo "the uninstaller left the Start-menu entry"
wine reg query "$clave" >/dev/null 2>&1 && fallo "the uninstaller left the uninstall entry"
wine reg query "$emulacion" /v ConsultarBombasAgua.exe >/dev/null 2>&1 && fallo "the uninstaller left the document mode setting"
wine reg query "$extension" >/dev/null 2>&1 && fallo "the uninstaller left the extension .catbombas"
wine reg query "$tipo" >/dev/null 2>&1 && fallo "the uninstaller left the catalogue file's type"
(cd "$WINEPREFIX/drive_c" && find . | sort) >"$antes.despues"
nuevos=$(comm -13 "$antes" "$antes.despues" | grep -v '/Temp/\|/windows/\|/INetCache\|/Recent/' || true)
[[ -z $nuevos ]] || fallo "left behind: $nuevos"
ok "the uninstaller removes every file and registry entry"
