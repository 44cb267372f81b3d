# comprobar_url_base(<address> <variable>)
# Sets <variable> to why <address> cannot be the base address of the product
# pages, or to an empty string when it can. The program appends a pump code and
# ".html" to it and gives it to the web engine, so it must be a plain web
# address: http or https, a host, no user info, no query, no fragment, and the
# path ending in /images/bombasagua/. The address is also compiled into the
# program as a string, so characters that a URL would have to escape anyway are
# refused too.
function(comprobar_url_base direccion variable)
    set(motivo "")
    if(NOT direccion MATCHES "^(https?)://([^/]*)(/.*)?$")
        set(motivo "it must start with http:// or https://")
    else()
        set(autoridad "${CMAKE_MATCH_2}")
        set(ruta "${CMAKE_MATCH_3}")
        string(REGEX MATCH ":[0-9]+$" puerto "${autoridad}")
        string(REPLACE ":" "" puerto "${puerto}")
        if(direccion MATCHES "[?]")
            set(motivo "it must not have a query (?)")
        elseif(direccion MATCHES "#")
            set(motivo "it must not have a fragment (#)")
        elseif(autoridad MATCHES "@")
            set(motivo "it must not carry a user name or password (@)")
        elseif(autoridad STREQUAL "")
            set(motivo "it has no host")
        elseif(NOT autoridad MATCHES "^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(:[0-9]+)?$")
            set(motivo "\"${autoridad}\" is not a host name or address, with an optional port")
        elseif(NOT puerto STREQUAL "" AND (puerto EQUAL 0 OR puerto GREATER 65535))
            set(motivo "the port ${puerto} is not between 1 and 65535")
        elseif(NOT ruta MATCHES "^[A-Za-z0-9._~!$&'()*+,=:@%/-]*$")
            set(motivo "the path \"${ruta}\" holds characters that must be escaped (spaces, quotes, backslashes, ; and the like)")
        elseif(ruta MATCHES "%([^0-9A-Fa-f]|.[^0-9A-Fa-f]|.?$)")
            set(motivo "a % in the path is not followed by two hexadecimal digits")
        elseif(NOT ruta MATCHES "/images/bombasagua/$")
            set(motivo "the path must end in /images/bombasagua/")
        endif()
    endif()
    set(${variable} "${motivo}" PARENT_SCOPE)
endfunction()
