# The Debian package, made by cpack in a build configured by scripts/package.sh.
# Its dependencies on shared libraries are worked out by dpkg-shlibdeps; the
# fonts are those the window's design is measured with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME consultar-bombas-agua)
set(CPACK_PACKAGE_VENDOR Trevanto)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Consulta de bombas de agua y pedidos a Trevanto")
# One string: a list would reach the package's description joined by semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Herramienta de escritorio para tiendas de recambios: busca la bomba de agua\n"
    "KVR equivalente a cualquier referencia, muestra sus referencias, precios y\n"
    "página de producto, lista las bombas de cada marca de coche y prepara el\n"
    "pedido para enviarlo por correo electrónico.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Trevanto <pedidos@trevanto.es>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.trevanto.es/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts, the icon's SVG reader and the toolkit's Spanish texts are loaded
# at run time, out of sight of dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Shipped without symbols, and so without the build machine's paths.
set(CPACK_STRIP_FILES ON)
include(CPack)
