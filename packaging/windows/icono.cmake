# The program's Windows icon, made from the desktop icon (SVG) at build time:
# rsvg-convert draws each size, icotool packs them into one .ico.
#   cmake -DSVG=<icon.svg> -DICO=<out.ico> -DTRABAJO=<folder> -P icono.cmake
find_program(RSVG rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
file(MAKE_DIRECTORY ${TRABAJO})
set(pngs)
foreach(lado IN ITEMS 16 24 32 48 64 256)
    set(png ${TRABAJO}/icono-${lado}.png)
    execute_process(COMMAND ${RSVG} -w ${lado} -h ${lado} -o ${png} ${SVG} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND pngs ${png})
endforeach()
# The largest one stays PNG inside the .ico, as Windows expects.
list(POP_BACK pngs grande)
execute_process(COMMAND ${ICOTOOL} -c -o ${ICO} ${pngs} --raw=${grande} COMMAND_ERROR_IS_FATAL ANY)
