#include "window/Programa.h"

int main(int argc, char *argv[])
{
    // A double click on a catalogue file starts the program with the file,
    // its one argument. Anything else on the command line is left alone, as
    // the toolkit's options are.
    OpcionesVentana opciones;
    if (argc == 2 && argv[1][0] != '-')
        opciones.archivoCatalogo = QString::fromLocal8Bit(argv[1]);
    return ejecutarPrograma(argc, argv, std::move(opciones));
}
