# The check of the product pages' base address over good and bad values:
#   cmake -DMODULO=<ComprobarUrlBase.cmake> -P tst_url_base.cmake
# Each bad value must be refused for its own reason, not merely refused.
cmake_minimum_required(VERSION 3.25)
include(${MODULO})

set(aceptadas
    "https://www.trevanto.es/images/bombasagua/"
    "http://127.0.0.1:8080/images/bombasagua/"
    "http://[::1]:80/images/bombasagua/"
    "https://tienda-recambios.example/catalogo/images/bombasagua/"
    "https://cdn.example/a%20b/images/bombasagua/"
    "http://localhost/images/bombasagua/")

# address|words of the reason
set(rechazadas
    "http://h/?q=/images/bombasagua/|query"
    "http://h/#/images/bombasagua/|fragment"
    "file:///etc/images/bombasagua/|http:// or https://"
    "javascript:alert(1)//images/bombasagua/|http:// or https://"
    "ftp://h/images/bombasagua/|http:// or https://"
    "//h/images/bombasagua/|http:// or https://"
    "http:///images/bombasagua/|no host"
    "http://usuario:clave@h/images/bombasagua/|user name"
    "http://h@/images/bombasagua/|user name"
    "http://h:0/images/bombasagua/|port 0"
    "http://h:70000/images/bombasagua/|port 70000"
    "http://h:/images/bombasagua/|not a host"
    "http://-h/images/bombasagua/|not a host"
    "http://h h/images/bombasagua/|not a host"
    "http://h/a b/images/bombasagua/|escaped"
    "http://h/a\"b/images/bombasagua/|escaped"
    "http://h/a\\\\b/images/bombasagua/|escaped"
    "http://h/a%zz/images/bombasagua/|hexadecimal"
    "http://h/a%2/images/bombasagua/|hexadecimal"
    "https://www.trevanto.es/images/bombasagua|end in /images/bombasagua/"
    "https://www.trevanto.es/images/bombas/|end in /images/bombasagua/"
    "https://www.trevanto.es|end in /images/bombasagua/"
    "|http:// or https://")

set(fallos 0)
foreach(direccion IN LISTS aceptadas)
    comprobar_url_base("${direccion}" motivo)
    if(NOT motivo STREQUAL "")
        message(SEND_ERROR "refused \"${direccion}\": ${motivo}")
        math(EXPR fallos "${fallos} + 1")
    endif()
endforeach()

foreach(fila IN LISTS rechazadas)
    string(FIND "${fila}" "|" corte REVERSE)
    string(SUBSTRING "${fila}" 0 ${corte} direccion)
    math(EXPR desde "${corte} + 1")
    string(SUBSTRING "${fila}" ${desde} -1 esperado)
    comprobar_url_base("${direccion}" motivo)
    string(FIND "${motivo}" "${esperado}" donde)
    if(donde EQUAL -1)
        message(SEND_ERROR "\"${direccion}\": expected a reason with \"${esperado}\", got \"${motivo}\"")
        math(EXPR fallos "${fallos} + 1")
    endif()
endforeach()

# A semicolon cannot stand in the lists above: one value of its own.
comprobar_url_base("http://h/a;b/images/bombasagua/" motivo)
if(NOT motivo MATCHES "escaped")
    message(SEND_ERROR "a semicolon in the path was not refused: \"${motivo}\"")
    math(EXPR fallos "${fallos} + 1")
endif()

list(LENGTH aceptadas a)
list(LENGTH rechazadas r)
math(EXPR total "${a} + ${r} + 1")
message(STATUS "${total} addresses checked, ${fallos} wrong")
