# Included by the catalogue's generators (run with cmake -P): a CSV file as a
# spreadsheet saves it, read as text with LF line ends and without a byte
# order mark.
function(leer_csv fichero salida)
    if(NOT EXISTS "${fichero}")
        message(FATAL_ERROR "${fichero}: file not found")
    endif()
    file(READ "${fichero}" texto)
    string(ASCII 239 187 191 bom)
    string(FIND "${texto}" "${bom}" posicion)
    if(posicion EQUAL 0)
        string(SUBSTRING "${texto}" 3 -1 texto)
    endif()
    string(REPLACE "\r\n" "\n" texto "${texto}")
    set(${salida} "${texto}" PARENT_SCOPE)
endfunction()
