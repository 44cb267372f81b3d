#!/usr/bin/env bash
# The Windows program's tree as installed, in <programa>: the build's own
# files (cmake --install) and, beside them, exactly the files that dlls.txt
# lists, stripped. Then the audit: every DLL a shipped file imports is
# shipped or part of Windows (sistema.txt), and every DLL shipped is
# imported by a shipped file (the engine module is loaded, not imported).
#   preparar.sh <build folder> <Qt for Windows folder> <the build's C++ compiler> <programa>
# The C++ runtime is taken from where the build's compiler finds it.
set -euo pipefail
aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
obra=$1 qt=$2 compilador=$3 programa=$4
de_mingw() {
  local ruta
  ruta=$("$compilador" -print-file-name="$1")
  [[ $ruta == */* && -f $ruta ]] || { echo "preparar.sh: $compilador does not find $1" >&2; exit 1; }
  realpath "$ruta"
}

rm -rf "$programa" "$obra/instalar"
cmake --install "$obra" --prefix "$obra/instalar" --strip >/dev/null
mkdir -p "$programa"
cp -r "$obra/instalar/bin/." "$programa/"
while read -r origen camino destino; do
  [[ -z $origen || $origen == \#* ]] && continue
  case $origen in
    qt) fuente=$qt/$camino ;;
    mingw) fuente=$(de_mingw "$camino") ;;
    debian) fuente=/usr/share/$camino ;;
    *) echo "packaging/windows/dlls.txt: unknown origin $origen" >&2; exit 1 ;;
  esac
  mkdir -p "$programa/$destino"
  cp "$fuente" "$programa/$destino/"
done <"$aqui/dlls.txt"
x86_64-w64-mingw32-strip --strip-unneeded "$programa"/lib*.dll

mapfile -t sistema < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$aqui/sistema.txt" | grep -v '^$')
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
[[ $falta -eq 0 ]]
