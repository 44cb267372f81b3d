# Compiles the catalogue content into C++ tables and their sizes:
#   cmake -DBOMBAS=<bombas.csv> -DEQUIVALENCIAS=<equivalencias.csv> -DSALIDA=<file.cpp> [-DTAMANOS=<file.h>]
#         -P GenerarTablas.cmake
# A malformed file stops the build with the file, the line and the reason, so a
# bad edit never reaches the program. The sizes are the files' own row counts,
# so each table has exactly its file's rows. The sizes' header is rewritten
# only when a count changes: a price edit recompiles the tables alone.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LeerCsv.cmake)

foreach(variable BOMBAS EQUIVALENCIAS SALIDA)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "GenerarTablas.cmake: -D${variable}=... is missing")
    endif()
endforeach()

# While a file is cut into lines and cells, these stand for the characters that
# CMake lists treat specially. No control character survives the first check,
# so they cannot be confused with the content.
string(ASCII 1 _punto_y_coma)
string(ASCII 2 _abre)
string(ASCII 3 _cierra)
string(ASCII 4 _barra_inversa)

function(ocultar texto salida)
    string(REPLACE ";" "${_punto_y_coma}" texto "${texto}")
    string(REPLACE "[" "${_abre}" texto "${texto}")
    string(REPLACE "]" "${_cierra}" texto "${texto}")
    string(REPLACE "\\" "${_barra_inversa}" texto "${texto}")
    set(${salida} "${texto}" PARENT_SCOPE)
endfunction()

function(revelar texto salida)
    string(REPLACE "${_punto_y_coma}" ";" texto "${texto}")
    string(REPLACE "${_abre}" "[" texto "${texto}")
    string(REPLACE "${_cierra}" "]" texto "${texto}")
    string(REPLACE "${_barra_inversa}" "\\" texto "${texto}")
    set(${salida} "${texto}" PARENT_SCOPE)
endfunction()

function(fallo fichero linea motivo)
    message(FATAL_ERROR "${fichero}:${linea}: ${motivo}")
endfunction()

# Number of the line that holds byte `posicion` of `texto`, counting from 1.
function(linea_de texto posicion salida)
    string(SUBSTRING "${texto}" 0 ${posicion} antes)
    string(REGEX MATCHALL "\n" saltos "${antes}")
    list(LENGTH saltos n)
    math(EXPR n "${n} + 1")
    set(${salida} ${n} PARENT_SCOPE)
endfunction()

# Reads a ';'-separated file that must have the header `cabecera` and at least
# one data line. The columns named in `precios` hold prices written as 12.40.
# Sets `salida` to the C++ initializer of every data line, "{...}" each,
# joined by ",\n    ", and `salida`_FILAS to their number; text cells become
# string literals, prices long double literals, so each is the long double
# nearest to the written value.
function(compilar_csv fichero cabecera precios salida)
    leer_csv("${fichero}" texto)

    foreach(codigo RANGE 1 31)
        if(codigo EQUAL 10)
            continue()
        endif()
        string(ASCII ${codigo} caracter)
        string(FIND "${texto}" "${caracter}" posicion)
        if(NOT posicion EQUAL -1)
            linea_de("${texto}" ${posicion} linea)
            fallo("${fichero}" ${linea} "control character (code ${codigo})")
        endif()
    endforeach()

    ocultar("${texto}" texto)
    string(REGEX REPLACE "\n$" "" texto "${texto}")
    string(REPLACE "\n" ";" lineas "${texto}")
    list(LENGTH lineas total)
    if(total EQUAL 0)
        fallo("${fichero}" 1 "the file is empty")
    endif()

    list(GET lineas 0 primera)
    revelar("${primera}" primera)
    if(NOT primera STREQUAL cabecera)
        fallo("${fichero}" 1 "wrong header \"${primera}\", expected \"${cabecera}\"")
    endif()
    set(nombres ${cabecera})
    list(LENGTH nombres columnas)

    math(EXPR datos "${total} - 1")
    if(datos EQUAL 0)
        fallo("${fichero}" 2 "no data line after the header")
    endif()
    set(inicializadores "")
    foreach(i RANGE 1 ${datos})
        math(EXPR linea "${i} + 1")
        list(GET lineas ${i} registro)
        if(registro STREQUAL "")
            fallo("${fichero}" ${linea} "empty line")
        endif()
        string(REPLACE "${_punto_y_coma}" ";" celdas "${registro}")
        list(LENGTH celdas n)
        if(NOT n EQUAL columnas)
            fallo("${fichero}" ${linea} "${n} cells instead of ${columnas}")
        endif()
        set(valores "")
        set(columna 0)
        foreach(celda IN LISTS celdas)
            list(GET nombres ${columna} nombre)
            math(EXPR columna "${columna} + 1")
            revelar("${celda}" celda)
            if(celda STREQUAL "")
                fallo("${fichero}" ${linea} "empty cell in column ${nombre}")
            endif()
            if(celda MATCHES "^ " OR celda MATCHES " $")
                fallo("${fichero}" ${linea} "the cell in column ${nombre} begins or ends with a blank")
            endif()
            if(nombre IN_LIST precios)
                if(NOT celda MATCHES "^[0-9]+\\.[0-9][0-9]$")
                    fallo("${fichero}" ${linea}
                          "bad price \"${celda}\" in column ${nombre}: digits, a point and two decimals, as 12.40")
                endif()
                set(valor "${celda}L")
            else()
                string(REPLACE "\\" "\\\\" celda "${celda}")
                string(REPLACE "\"" "\\\"" celda "${celda}")
                set(valor "\"${celda}\"")
            endif()
            if(valores STREQUAL "")
                set(valores "${valor}")
            else()
                string(APPEND valores ", ${valor}")
            endif()
        endforeach()
        if(inicializadores STREQUAL "")
            set(inicializadores "{${valores}}")
        else()
            string(APPEND inicializadores ",\n    {${valores}}")
        endif()
    endforeach()
    set(${salida} "${inicializadores}" PARENT_SCOPE)
    set(${salida}_FILAS ${datos} PARENT_SCOPE)
endfunction()

compilar_csv("${BOMBAS}"
             "Codigo;RefDolz;RefAirtex;RefKVR;Aplicaciones;Coste;PVPDolz;PrecioIntercambio;PrecioInternet"
             "Coste;PVPDolz;PrecioIntercambio;PrecioInternet" bombas)
compilar_csv("${EQUIVALENCIAS}" "EqMarca;EqReferencia;EqCodigo" "" equivalencias)

get_filename_component(nombre_bombas "${BOMBAS}" NAME)
get_filename_component(nombre_equivalencias "${EQUIVALENCIAS}" NAME)
file(WRITE "${SALIDA}.tmp"
    "// Generated by GenerarTablas.cmake from ${nombre_bombas} and ${nombre_equivalencias}:\n"
    "// edit those files, the build rewrites this one.\n"
    "\n"
    "#include \"catalogue/BombaConst.h\"\n"
    "\n"
    "const ContenidoBombas BombasIncorporadas = {{\n"
    "    ${bombas},\n"
    "}};\n"
    "\n"
    "const std::array<EquivalenciaConst, NumEquivalencias> EquivalenciasIncorporadas = {{\n"
    "    ${equivalencias},\n"
    "}};\n")
file(RENAME "${SALIDA}.tmp" "${SALIDA}")

if(DEFINED TAMANOS)
    string(CONCAT tamanos
        "// Generated by GenerarTablas.cmake: the row counts of ${nombre_bombas} and\n"
        "// ${nombre_equivalencias}, the sizes of the built-in tables.\n"
        "#pragma once\n"
        "\n"
        "inline constexpr int NumBombas = ${bombas_FILAS};\n"
        "inline constexpr int NumEquivalencias = ${equivalencias_FILAS};\n")
    set(anterior "")
    if(EXISTS "${TAMANOS}")
        file(READ "${TAMANOS}" anterior)
    endif()
    if(NOT anterior STREQUAL tamanos)
        file(WRITE "${TAMANOS}" "${tamanos}")
    endif()
endif()
