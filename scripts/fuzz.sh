#!/usr/bin/env bash
# Runs the fuzz targets of tests/fuzz for as long as one wants.
#   fuzz.sh [-t seconds] [-r runs] [-s seed] [-j targets at once] [-n] [-b build folder] [target...]
# A target stops after -t seconds or -r runs, whichever comes first, else
# when stopped (Ctrl+C). Without targets, all of them, one at a time unless
# -j says more. The corpus that a target grows is kept in <build>/corpus/
# for the next run (-n starts it afresh); an input that fails is written to
# <build>/artefactos/. Without -b the targets are built first into
# build-fuzz/ with clang.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fuentes=$root/tests/fuzz

limite=() semilla=0 a_la_vez=1 nuevo=false build=''
while getopts 't:r:s:j:nb:h' opcion; do
  case $opcion in
    t) limite+=(-max_total_time="$OPTARG") ;;
    r) limite+=(-runs="$OPTARG") ;;
    s) semilla=$OPTARG ;;
    j) a_la_vez=$OPTARG ;;
    n) nuevo=true ;;
    b) build=$OPTARG ;;
    h) sed -n '2,9p' "${BASH_SOURCE[0]}"; exit 0 ;;
    *) sed -n '2,9p' "${BASH_SOURCE[0]}" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [[ -z $build ]]; then
  build=$root/build-fuzz
  cmake -S "$fuentes" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
fi
objetivos=("$@")
[[ ${#objetivos[@]} -gt 0 ]] || objetivos=(fuzz_leer_numero fuzz_float_to_str fuzz_texto fuzz_buscar_codigo fuzz_datos_bomba fuzz_diario fuzz_archivo_catalogo)

export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

correr() {
  # A dictionary and an input length that fit the target: ten bytes make a
  # value; references have at most 13 characters; a few journal lines.
  local objetivo=$1 opciones=()
  case $objetivo in
    fuzz_leer_numero) opciones=(-dict="$fuentes/numeros.dict" -max_len=512) ;;
    fuzz_float_to_str) opciones=(-max_len=10) ;;
    fuzz_texto) opciones=(-max_len=256) ;;
    fuzz_buscar_codigo | fuzz_datos_bomba) opciones=(-dict="$fuentes/referencias.dict" -max_len=64) ;;
    fuzz_diario) opciones=(-dict="$fuentes/diario.dict" -max_len=4096) ;;
    fuzz_archivo_catalogo) opciones=(-dict="$fuentes/catalogo.dict" -max_len=4096) ;;
  esac
  local corpus=$build/corpus/$objetivo
  $nuevo && rm -rf "$corpus"
  mkdir -p "$corpus" "$build/artefactos"
  # New inputs go into the first folder only: the seeds in the repository stay as they are.
  "$build/$objetivo" -seed="$semilla" "${limite[@]}" "${opciones[@]}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artefactos/$objetivo-" "$corpus" "$fuentes/semillas/$objetivo"
}

if [[ ${#objetivos[@]} -eq 1 ]]; then
  correr "${objetivos[0]}"
  exit
fi

# Several targets: each one's output goes to <build>/registros/<target>.log.
mkdir -p "$build/registros"
fallidos=()
declare -A nombres=()
esperar_uno() {
  local terminado rc=0
  wait -n -p terminado || rc=$?
  local nombre=${nombres[$terminado]}
  unset "nombres[$terminado]"
  if [[ $rc -eq 0 ]]; then echo "$nombre: no failures"; else fallidos+=("$nombre"); echo "$nombre: FAILED (see registros/$nombre.log)"; fi
}
for objetivo in "${objetivos[@]}"; do
  [[ ${#nombres[@]} -lt $a_la_vez ]] || esperar_uno
  correr "$objetivo" >"$build/registros/$objetivo.log" 2>&1 &
  nombres[$!]=$objetivo
done
while [[ ${#nombres[@]} -gt 0 ]]; do esperar_uno; done
[[ ${#fallidos[@]} -eq 0 ]]
