#!/usr/bin/env bash
# Builds the Debian package of the program (.deb) in build-paquete/.
#   paquete.sh [build folder] [cmake options...]
# A release build of the program and its engine module only, installed under /usr.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
obra=${1:-$root/build-paquete}
shift $(( $# > 0 ? 1 : 0 ))
bash "$root/scripts/setup.sh"
# Debian's hardening flags, all of them: fortified functions, stack
# protector, read-only relocations and binding at load time.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
compilar="$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CXXFLAGS)"
enlazar=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$obra" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  "-DCMAKE_CXX_FLAGS=$compilar" "-DCMAKE_EXE_LINKER_FLAGS=$enlazar" "-DCMAKE_SHARED_LINKER_FLAGS=$enlazar" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$enlazar" "$@" >/dev/null
cmake --build "$obra" --parallel "$(nproc)"
rm -f "$obra"/*.deb
(cd "$obra" && cpack -G DEB >/dev/null)
ls "$obra"/*.deb
