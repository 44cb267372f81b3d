#!/usr/bin/env bash
# The program as a shop gets it. Builds the Debian package with
# scripts/package.sh and checks what it holds; installs the same build into a
# prefix of its own and checks the desktop files; then deletes the build
# folder, moves the installed tree, starts the installed program on a desktop
# of its own and has it show a product page from a local server through the
# installed engine module.
#   instalado.sh <source folder> <work folder> [package build folder]
set -euo pipefail
fuente=$(cd "$1" && pwd)
trabajo=$2
obra=${3:-$trabajo/obra}
aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
id=es.trevanto.ConsultarBombasAgua

fallo() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$trabajo"
mkdir -p "$trabajo"
cd "$trabajo"

# The page address is a build setting, so the server comes first: it takes a
# free port, and the build is configured with it.
codigo=$(awk -F';' 'NR == 3 { print $1 }' "$fuente/catalogue/bombas.csv") # the second pump
mkdir -p web/images/bombasagua
printf '<html><head><title>Bomba %s</title></head><body>Imagen</body></html>\n' "$codigo" \
  >"web/images/bombasagua/$codigo.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory web >servidor.out 2>servidor.log &
servidor=$!
trap 'kill $servidor 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q ' port ' servidor.out 2>/dev/null && break
  sleep 0.1
done
puerto=$(sed -n 's/.* port \([0-9]*\).*/\1/p' servidor.out)
[[ -n $puerto ]] || fallo "the local server did not start"

echo "== package"
bash "$fuente/scripts/package.sh" "$obra" "-DURL_BASE_BOMBAS=http://127.0.0.1:$puerto/images/bombasagua/" \
  >paquete.log 2>&1 || { cat paquete.log >&2; fallo "scripts/package.sh"; }
paquete=$(ls "$obra"/*.deb)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
dpkg-deb --contents "$paquete" >contenido.txt
for f in usr/bin/ConsultarBombasAgua \
         "usr/lib/$multiarch/consultar-bombas-agua/libnavegador_motor.so" \
         "usr/share/applications/$id.desktop" \
         "usr/share/icons/hicolor/scalable/apps/$id.svg" \
         "usr/share/metainfo/$id.metainfo.xml" \
         "usr/share/mime/packages/$id.xml"; do
  grep -q " \./$f\$" contenido.txt || { cat contenido.txt >&2; fallo "the package lacks /$f"; }
done
# Dependencies worked out from the shared libraries, the engine module's too.
depende=$(dpkg-deb -f "$paquete" Depends)
for lib in libqt6widgets6 libqt6webenginewidgets6 fonts-dejavu-extra; do
  [[ $depende == *"$lib"* ]] || fallo "Depends lacks $lib: $depende"
done
# The description as written, and the binaries built with Debian's hardening.
dpkg-deb -f "$paquete" Description | grep -q ';' && fallo "stray semicolons in the description"
# No path of the build machine inside the program or the module, in 8-bit or
# in UTF-16 strings (Qt's string literals).
dpkg-deb -x "$paquete" contenido
for binario in contenido/usr/bin/ConsultarBombasAgua \
               "contenido/usr/lib/$multiarch/consultar-bombas-agua/libnavegador_motor.so"; do
  for ruta in "$fuente" "$trabajo" "$obra"; do
    if { strings -a "$binario"; strings -a -e l "$binario"; } | grep -F -- "$ruta"; then
      fallo "$binario holds the build path $ruta"
    fi
  done
done
for binario in contenido/usr/bin/ConsultarBombasAgua \
               "contenido/usr/lib/$multiarch/consultar-bombas-agua/libnavegador_motor.so"; do
  # Read whole before searching: grep -q stops early, and under pipefail the
  # reader's broken pipe would read as a failed check.
  dinamica=$(readelf -d "$binario")
  grep -q 'BIND_NOW' <<<"$dinamica" || fallo "$binario is not bound at load time"
  cabeceras=$(readelf -lW "$binario")
  grep -q 'GNU_RELRO' <<<"$cabeceras" || fallo "$binario has no read-only relocations"
done
simbolos=$(readelf -sW --dyn-syms contenido/usr/bin/ConsultarBombasAgua | grep -v '__stack_chk_fail')
grep -q '__[a-z]*_chk@' <<<"$simbolos" \
  || fallo "the program uses no fortified functions"

echo "== install"
cmake --install "$obra" --prefix "$trabajo/prefijo" >instalar.log
desktop-file-validate "prefijo/share/applications/$id.desktop" || fallo "desktop-file-validate"
appstreamcli validate --no-net "prefijo/share/metainfo/$id.metainfo.xml" || fallo "appstreamcli validate"
# The entry's icon and the metainfo's launcher are the installed files.
icono=$(sed -n 's/^Icon=//p' "prefijo/share/applications/$id.desktop")
[[ -f prefijo/share/icons/hicolor/scalable/apps/$icono.svg ]] || fallo "no installed icon $icono"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "prefijo/share/metainfo/$id.metainfo.xml" \
  || fallo "the metainfo does not launch $id.desktop"
# The catalogue file's type: the entry opens it with the file's path, and the
# MIME database made from the installed package knows it by its extension and
# by its first line, with or without a byte order mark.
tipo=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "prefijo/share/applications/$id.desktop")
[[ $tipo == application/x-catalogo-bombas-agua ]] || fallo "the entry opens no catalogue file: MimeType=$tipo"
grep -q '^Exec=ConsultarBombasAgua %f$' "prefijo/share/applications/$id.desktop" || fallo "the entry passes no file"
update-mime-database prefijo/share/mime || fallo "update-mime-database"
grep -qx "[0-9]*:$tipo:\*\.catbombas" prefijo/share/mime/globs2 || fallo "no glob *.catbombas for $tipo"
magia=$(tr -d '\0' <prefijo/share/mime/magic)
grep -q "CatalogoBombasAgua;1" <<<"$magia" || fallo "no magic for $tipo"

echo "== installed program, build folder gone, tree moved"
rm -rf "$obra"
mv prefijo movido
bash "$fuente/tests/support/escritorio.sh" bash "$aqui/pagina_instalada.sh" \
  "$trabajo/movido" "$trabajo/servidor.log" "$codigo"
echo "== ok"
