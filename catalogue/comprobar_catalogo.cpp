// Checks a catalogue file with the program's own reader, as the build does
// with the file it makes from catalogue/*.csv:
//   comprobar_catalogo <file> [<stamp>]
// Prints every fault as "<file>:<line>: <reason>" and fails; on success
// writes the stamp, if one is named.
#include "catalogue/ArchivoCatalogo.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: comprobar_catalogo <file> [<stamp>]\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(archivo.errorString()));
        return 1;
    }
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(archivo.read(ArchivoCatalogo::TamanoMaximo + 1));
    for (const ArchivoCatalogo::Fallo &fallo : lectura.fallos)
        std::fprintf(stderr, "%s: %s\n", argv[1], ArchivoCatalogo::Texto(fallo).toUtf8().constData());
    if (!lectura.fallos.isEmpty())
        return 1;
    if (argc > 2) {
        QFile sello(QString::fromLocal8Bit(argv[2]));
        if (!sello.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(sello.errorString()));
            return 1;
        }
    }
    return 0;
}
