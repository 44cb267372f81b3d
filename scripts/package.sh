#!/usr/bin/env bash
# Builds the Debian package of the program (.deb) in build-paquete/.
#   package.sh [build folder] [cmake options...]
# The program and its engine module only, installed under /usr: optimised
# and with symbols as Debian builds its packages, shipped stripped. Built
# through ccache with the flags of scripts/build.sh, so a build folder beside
# build/ reuses its objects.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
obra=${1:-$root/build-paquete}
shift $(( $# > 0 ? 1 : 0 ))
bash "$root/scripts/setup.sh"
# Ninja for new build folders (an existing one keeps the generator it was made with).
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
source "$root/scripts/hardening.sh"
cmake -S "$root" -B "$obra" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
cmake --build "$obra" --parallel "$(nproc)"
rm -f "$obra"/*.deb
(cd "$obra" && cpack -G DEB >/dev/null)
ls "$obra"/*.deb
