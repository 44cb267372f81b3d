#!/usr/bin/env bash
# Builds everything and runs every test through CTest, headless and on private
# X servers: first the normal build (build/), all but the long random user;
# then the sanitizer build (build-san/, AddressSanitizer and UBSan at -O1), all
# but the tests that start the web engine, the long random user included; then
# the fuzz targets' seeds and fixed runs (build-fuzz/, clang). Any failure or
# sanitizer finding fails the command. Each stage prints its time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Paths in the cache are taken relative to the clone, so another clone reuses its objects.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

inicio=$SECONDS
etapa() {
  echo "== $1: $((SECONDS - inicio)) s"
  inicio=$SECONDS
}

bash "$root/scripts/build.sh"
etapa "build"
cd "$root/build"
ctest --output-on-failure --timeout 300 -LE aleatorio
etapa "tests"

cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=Debug -DSANEAR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$root/build-san" --parallel "$(nproc)"
etapa "sanitizer build"
cd "$root/build-san"
ctest --output-on-failure --timeout 300 -LE motor
etapa "sanitizer tests"

cmake -S "$root/tests/fuzz" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$root/build-fuzz" --parallel "$(nproc)"
cd "$root/build-fuzz"
ctest --output-on-failure --timeout 300
etapa "fuzz build and runs"

# The Windows program, cross-built and tested under wine (skipped, saying why, without its toolchain).
bash "$root/scripts/windows.sh"
etapa "Windows build and tests under wine"
