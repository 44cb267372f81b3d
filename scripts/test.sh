#!/usr/bin/env bash
# Installs what is missing, then builds everything and runs every test through
# CTest, headless and on private X servers: first the normal build (build/),
# all but the long random user; then the sanitizer build (build-san/,
# AddressSanitizer and UBSan at -O1), all but the tests that start the web
# engine, the long random user included. Beside these, from the start: the
# Windows program under wine, with its own build folder, wine prefix and X
# servers, mostly waiting on wine; then the fuzz targets' seeds and fixed runs
# (build-fuzz/, clang). That side's output follows the other's once both have
# ended.
# Every stage runs, whatever the earlier ones gave; the command ends with a
# summary of the stages and their times, and fails if any stage failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages first, once: no build or test below installs anything.
bash "$root/scripts/setup.sh" || { echo "== packages could not be installed" >&2; exit 1; }
export SOLO_COMPROBAR_PAQUETES=1
# Ninja for new build folders (an existing one keeps the generator it was made with).
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

# Each stage's line of the summary, in a file named by its place in it.
resumen=$(mktemp -d)
trap 'rm -rf "$resumen"' EXIT
# etapa <place> <name> <command...>: runs the command in a subshell and notes its time and result.
etapa() {
  local lugar=$1 nombre=$2
  shift 2
  local inicio=$SECONDS
  echo "== $nombre"
  ( set -e; "$@" )
  local rc=$?
  local estado=passed
  [[ $rc -eq 0 ]] || estado="FAILED (exit $rc)"
  printf '%-36s %5d s  %s\n' "$nombre" $((SECONDS - inicio)) "$estado" >"$resumen/$lugar"
  echo "== $nombre: $((SECONDS - inicio)) s, $estado"
}

normal_build() { bash "$root/scripts/build.sh"; }
# The suites run side by side, one per core: the desktop ones each on an X server
# of their own, every one with its own temporary folders.
normal_tests() { cd "$root/build" && ctest --output-on-failure --timeout 300 --parallel "$(nproc)" -LE aleatorio; }
san_build() {
  cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=Debug -DSANEAR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build "$root/build-san" --parallel "$(nproc)"
}
san_tests() { cd "$root/build-san" && ctest --output-on-failure --timeout 300 --parallel "$(nproc)" -LE motor; }
fuzz() {
  cmake -S "$root/tests/fuzz" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build "$root/build-fuzz" --parallel "$(nproc)"
  cd "$root/build-fuzz" && ctest --output-on-failure --timeout 300
}
# The Windows program, cross-built and tested under wine (skipped, saying why, without its toolchain).
windows() { bash "$root/scripts/windows.sh"; }

inicio=$SECONDS
{
  etapa 6 "Windows build and tests under wine" windows
  etapa 5 "fuzz build and runs" fuzz
} >"$resumen/al_lado.log" 2>&1 </dev/null &
al_lado=$!
etapa 1 "build" normal_build
etapa 2 "tests" normal_tests
etapa 3 "sanitizer build" san_build
etapa 4 "sanitizer tests" san_tests
wait "$al_lado"
cat "$resumen/al_lado.log"

for lugar in 1 2 3 4 5 6; do
  [[ -s $resumen/$lugar ]] || printf '%-36s FAILED (ended without a result)\n' "stage $lugar" >"$resumen/$lugar"
done

echo
echo "== summary"
cat "$resumen"/[0-9]
printf '%-36s %5d s\n' "all, with Windows and fuzz beside" $((SECONDS - inicio))
fallidas=$(cat "$resumen"/[0-9] | grep -c 'FAILED')
if [[ $fallidas -gt 0 ]]; then
  echo "$fallidas stage(s) failed."
  exit 1
fi
echo "All stages passed."
