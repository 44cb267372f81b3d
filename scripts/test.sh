#!/usr/bin/env bash
# Builds everything and runs every test headless through CTest; then the
# same tests under AddressSanitizer and UBSan (build-san/, all but those that
# start the web engine), and the fuzz targets' seeds and short runs
# (build-fuzz/, clang). Any failure or sanitizer finding fails the command.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$root/build"
ctest --output-on-failure --timeout 300

export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=Debug -DSANEAR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$root/build-san" --parallel "$(nproc)"
cd "$root/build-san"
ctest --output-on-failure --timeout 300 -LE motor

cmake -S "$root/tests/fuzz" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$root/build-fuzz" --parallel "$(nproc)"
cd "$root/build-fuzz"
ctest --output-on-failure --timeout 300

# The Windows program, cross-built and tested under wine (skipped, saying why, without its toolchain).
bash "$root/scripts/windows.sh"
