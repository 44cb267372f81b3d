#!/usr/bin/env bash
# The library search paths that the built binaries carry. The dynamic loader
# reads an empty or a relative RPATH or RUNPATH entry from the current folder,
# so a library left in the folder the program is started from would be loaded
# in place of the system's. Every ELF file (program, library, module) found
# under the given folders or given itself may carry only absolute entries or
# entries from its own folder ($ORIGIN).
#   runpath.sh [--sin <folder>]... [--instalar <build folder> <prefix>] <folder or file>...
# --sin leaves a folder out; --instalar installs the build into the prefix
# first (which is then also searched).
set -euo pipefail

sin=()
rutas=()
while (($#)); do
  case $1 in
    --sin) sin+=("$(realpath -m "$2")"); shift 2 ;;
    --instalar)
      rm -rf "$3"
      cmake --install "$2" --prefix "$3" >/dev/null
      rutas+=("$3")
      shift 3 ;;
    *) rutas+=("$1"); shift ;;
  esac
done

fuera() {
  local f
  f=$(realpath -m "$1")
  for d in "${sin[@]}"; do
    [[ $f == "$d"/* ]] && return 0
  done
  return 1
}

revisados=0
malos=0
while IFS= read -r -d '' archivo; do
  [[ $(head -c 4 "$archivo" | od -An -c | tr -d ' ') == '177ELF' ]] || continue
  fuera "$archivo" && continue
  revisados=$((revisados + 1))
  dinamica=$(readelf -dW "$archivo" 2>/dev/null) || continue
  while IFS= read -r linea; do
    # " 0x... (RUNPATH)  Library runpath: [a:b]"
    etiqueta=$(sed -n 's/.*(\(RPATH\|RUNPATH\)).*/\1/p' <<<"$linea")
    valor=$(sed -n 's/.*: \[\(.*\)\]$/\1/p' <<<"$linea")
    IFS=: read -r -a entradas <<<"$valor:"
    vacias=0
    relativas=()
    for entrada in "${entradas[@]}"; do
      if [[ -z $entrada ]]; then
        vacias=$((vacias + 1))
      elif [[ $entrada != /* && $entrada != '$ORIGIN' && $entrada != '$ORIGIN/'* \
              && $entrada != '${ORIGIN}' && $entrada != '${ORIGIN}/'* ]]; then
        relativas+=("$entrada")
      fi
    done
    if ((vacias > 0)); then
      echo "$archivo: $etiqueta [$valor] has empty entries (the current folder): $vacias"
    fi
    if ((${#relativas[@]} > 0)); then
      echo "$archivo: $etiqueta [$valor] has relative entries (from the current folder): ${relativas[*]}"
    fi
    ((vacias == 0 && ${#relativas[@]} == 0)) || malos=$((malos + 1))
  done < <(grep -E '\((RPATH|RUNPATH)\)' <<<"$dinamica" || true)
done < <(find "${rutas[@]}" -type f -print0)

# A search that found nothing would pass whatever the build did.
if ((revisados == 0)); then
  echo "no ELF file under ${rutas[*]}"
  exit 1
fi
echo "$revisados ELF files, $malos bad search paths"
((malos == 0))
