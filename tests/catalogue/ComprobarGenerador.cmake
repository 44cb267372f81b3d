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

# Copies the two shipped files into `dir`, changes line `linea` of `fichero`
# ("<hasta el final>" cuts the file there) and runs the generator on the copies.
function(generar dir fichero linea nueva resultado mensaje)
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${BOMBAS}" "${EQUIVALENCIAS}" DESTINATION "${dir}")
    file(READ "${dir}/${fichero}" texto)
    if(nueva STREQUAL "<hasta el final>")
        string(REGEX MATCH "^[^\n]*\n" texto "${texto}")
    else()
        cambiar_linea("${texto}" ${linea} "${nueva}" texto)
    endif()
    file(WRITE "${dir}/${fichero}" "${texto}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DBOMBAS=${dir}/bombas.csv -DEQUIVALENCIAS=${dir}/equivalencias.csv
                -DSALIDA=${dir}/tablas.cpp -DTAMANOS=${dir}/tamanos.h -P ${GENERADOR}
        RESULT_VARIABLE r
        ERROR_VARIABLE m
        OUTPUT_QUIET)
    set(${resultado} "${r}" PARENT_SCOPE)
    set(${mensaje} "${m}" PARENT_SCOPE)
endfunction()

# The number of data lines of a file.
function(filas fichero salida)
    file(STRINGS "${fichero}" lineas)
    list(LENGTH lineas n)
    math(EXPR n "${n} - 1")
    set(${salida} ${n} PARENT_SCOPE)
endfunction()

function(caso nombre fichero linea nueva esperado)
    set(dir "${TRABAJO}/${nombre}")
    generar("${dir}" ${fichero} ${linea} "${nueva}" resultado mensaje)
    string(REGEX REPLACE "[\r\n ]+" " " mensaje "${mensaje}")
    if(resultado EQUAL 0)
        message(SEND_ERROR "${nombre}: the generator accepted the spoilt file")
    elseif(NOT mensaje MATCHES "${esperado}")
        message(SEND_ERROR "${nombre}: expected \"${esperado}\", got: ${mensaje}")
    else()
        message(STATUS "${nombre}: stopped as expected")
    endif()
endfunction()

# A changed file is accepted, and the sizes written are the shipped files'
# row counts plus `mas_bombas` and `mas_equivalencias`.
function(tamanos nombre fichero linea nueva mas_bombas mas_equivalencias)
    set(dir "${TRABAJO}/${nombre}")
    generar("${dir}" ${fichero} ${linea} "${nueva}" resultado mensaje)
    filas("${BOMBAS}" bombas)
    filas("${EQUIVALENCIAS}" equivalencias)
    math(EXPR bombas "${bombas} + ${mas_bombas}")
    math(EXPR equivalencias "${equivalencias} + ${mas_equivalencias}")
    if(NOT resultado EQUAL 0)
        message(SEND_ERROR "${nombre}: the generator refused the file: ${mensaje}")
        return()
    endif()
    file(READ "${dir}/tamanos.h" escrito)
    if(NOT escrito MATCHES "NumBombas = ${bombas};" OR NOT escrito MATCHES "NumEquivalencias = ${equivalencias};")
        message(SEND_ERROR "${nombre}: expected ${bombas} pumps and ${equivalencias} rows, got: ${escrito}")
    else()
        message(STATUS "${nombre}: ${bombas} pumps, ${equivalencias} rows")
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
caso(linea_vacia equivalencias.csv 10 "" "equivalencias.csv:10: empty line")
caso(dos_celdas equivalencias.csv 10 "AUDI;123" "equivalencias.csv:10: 2 cells instead of 3")
caso(solo_cabecera bombas.csv 2 "<hasta el final>" "bombas.csv:2: no data line after the header")

# A row added or removed changes the table's size with it: each table holds
# exactly its file's rows, none left over as zeros.
tamanos(fila_de_mas equivalencias.csv 999 "AUDI;123;E104" 0 1)
tamanos(fila_de_menos equivalencias.csv 500 "<borrar>" 0 -1)
tamanos(bomba_de_menos bombas.csv 30 "<borrar>" -1 0)
