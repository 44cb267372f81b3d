#include "Programa.h"

int main(int argc, char *argv[])
{
    return ejecutarPrograma(argc, argv);
}
