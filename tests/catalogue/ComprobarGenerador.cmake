# A malformed catalogue file must stop the build and say where and why.
# Each case copies the two shipped files, spoils one line of one of them, runs
# the table generator on the copies and expects it to fail with that message.
#   cmake -DGENERADOR=... -DBOMBAS=... -DEQUIVALENCIAS=... -DTRABAJO=<dir> -P ComprobarGenerador.cmake

set(fallos 0)

# Replaces line `linea` (1 = the header) of `texto` by `nueva`; "<borrar>" removes
# it, and a line one past the end is added.
function(cambiar_linea texto linea nueva salida)
    set(antes "")
    set(resto "${texto}")
    set(numero 1)
    while(numero LESS linea)
        string(FIND "${resto}" "\n" fin)
        math(EXPR fin "${fin} + 1")
        string(SUBSTRING "${resto}" 0 ${fin} cabeza)
        string(APPEND antes "${cabeza}")
        string(SUBSTRING "${resto}" ${fin} -1 resto)
        math(EXPR numero "${numero} + 1")
    endwhile()
    string(FIND "${resto}" "\n" fin)
    if(fin EQUAL -1)
        set(despues "")
    else()
        math(EXPR fin "${fin} + 1")
        string(SUBSTRING "${resto}" ${fin} -1 despues)
    endif()
    if(nueva STREQUAL "<borrar>")
        set(${salida} "${antes}${despues}" PARENT_SCOPE)
    elseif(resto STREQUAL "")
        set(${salida} "${antes}${nueva}\n" PARENT_SCOPE)
    else()
        set(${salida} "${antes}${nueva}\n${despues}" PARENT_SCOPE)
    endif()
endfunction()

function(caso nombre fichero linea nueva esperado)
    set(dir "${TRABAJO}/${nombre}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${BOMBAS}" "${EQUIVALENCIAS}" DESTINATION "${dir}")
    file(READ "${dir}/${fichero}" texto)
    cambiar_linea("${texto}" ${linea} "${nueva}" texto)
    file(WRITE "${dir}/${fichero}" "${texto}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DBOMBAS=${dir}/bombas.csv -DEQUIVALENCIAS=${dir}/equivalencias.csv
                -DSALIDA=${dir}/tablas.cpp -P ${GENERADOR}
        RESULT_VARIABLE resultado
        ERROR_VARIABLE mensaje
        OUTPUT_QUIET)
    string(REGEX REPLACE "[\r\n ]+" " " mensaje "${mensaje}")
    if(resultado EQUAL 0)
        message(SEND_ERROR "${nombre}: the generator accepted the spoilt file")
    elseif(NOT mensaje MATCHES "${esperado}")
        message(SEND_ERROR "${nombre}: expected \"${esperado}\", got: ${mensaje}")
    else()
        message(STATUS "${nombre}: stopped as expected")
    endif()
endfunction()

# The shipped files themselves go through.
file(MAKE_DIRECTORY "${TRABAJO}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -DBOMBAS=${BOMBAS} -DEQUIVALENCIAS=${EQUIVALENCIAS}
            -DSALIDA=${TRABAJO}/tablas.cpp -P ${GENERADOR}
    RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
    message(SEND_ERROR "the shipped files were refused")
endif()

set(bomba "X101;A100;1000;X101;Audi")
caso(celdas_de_menos bombas.csv 3 "${bomba}" "bombas.csv:3: 5 cells instead of 9")
caso(precio_con_coma bombas.csv 2 "${bomba};12,28;80.00;34.38;51.57"
     "bombas.csv:2: bad price \"12,28\" in column Coste")
caso(precio_sin_centimos bombas.csv 30 "${bomba};12.28;80;34.38;51.57"
     "bombas.csv:30: bad price \"80\" in column PVPDolz")
caso(celda_vacia bombas.csv 5 "X101;;1000;X101;Audi;12.28;80.00;34.38;51.57"
     "bombas.csv:5: empty cell in column RefDolz")
caso(blanco_al_final bombas.csv 4 "X101 ;A100;1000;X101;Audi;12.28;80.00;34.38;51.57"
     "bombas.csv:4: the cell in column Codigo begins or ends with a blank")
caso(cabecera_equivocada equivalencias.csv 1 "Marca;Referencia;Codigo" "equivalencias.csv:1: wrong header")
caso(fila_de_mas equivalencias.csv 999 "AUDI;123;E104" "equivalencias.csv:999: more than 997 data lines")
caso(fila_de_menos equivalencias.csv 500 "<borrar>"
     "equivalencias.csv:[0-9]+: the file ends after 996 data lines, 997 expected")
caso(linea_vacia equivalencias.csv 10 "" "equivalencias.csv:10: empty line")
caso(dos_celdas equivalencias.csv 10 "AUDI;123" "equivalencias.csv:10: 2 cells instead of 3")
