// The program's window adding order lines, for the tests that kill it:
//   diario_hijo <journal folder>
// It builds the window once, journaling in that folder; then, for every
// line read on its standard input, "<lines> TAB <stop at>", it forks a
// process that adds the lines to that window and waits until the test has
// killed it, so each run starts in a moment. That process writes
// "I <its id>", then "P n" before pressing "Añadir al Pedido" for line n and
// "S n" the moment the memo holds the line; with <stop at> n > 0 it writes "W n" and
// stops for good between writing line n to the journal and sending it to
// the disk; after the last line it writes "F" and waits. Once it is gone,
// this one writes "X".
//   diario_hijo --restaurar <journal folder> <stop at> recuperar|apartar
// restores (or sets aside) every order left in the folder, as the answer to
// the start's question does, through the journal alone: it writes "I <its
// id>", then, at step <stop at> of those that reach the disk, "W <step>"
// and stops there for good; else "F <steps>" once done ("E <steps>" if the
// disk refused), and waits to be killed.
//   diario_hijo --quitar <journal folder> <lines> <place> <stop at>
// journals the tests' lines 1 to <lines>, then takes back the line at
// <place> (from 0), writing and stopping at the steps of that as --restaurar
// does.
//   diario_hijo --revisar <journal folder>
// reviews the orders left in the folder, as a start does, and writes
// "P <line> | <line>..." for each order offered and "D <file>: <reason>" for
// each file told, then ends: what another user sees in a folder they share.
#include "LineasDiario.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/wait.h>

namespace {

int lineaActual = 0;
int pararEn = 0;

void decir(const char *que, long n)
{
    std::printf("%s %ld\n", que, n);
    std::fflush(stdout);
}

[[noreturn]] void anadirLineas(TForm1 &ventana, int lineas)
{
    decir("I", static_cast<long>(getpid()));
    auto *memo = ventana.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        static int mostradas = 0;
        const int ahora = memo->document()->isEmpty() ? 0 : memo->document()->blockCount();
        if (ahora > mostradas)
            decir("S", mostradas = ahora);
    });
    for (lineaActual = 1; lineaActual <= lineas; ++lineaActual) {
        decir("P", lineaActual);
        anadirLineaDiario(ventana, lineaActual);
    }
    decir("F", lineas);
    for (;;)
        pause();
}

[[noreturn]] void restaurar(const QString &carpeta, int pararEn, bool apartar)
{
    int pasos = 0;
    DiarioPedido diario(carpeta, [&pasos, pararEn](DiarioPedido::Paso) {
        if (++pasos == pararEn) {
            decir("W", pasos);
            for (;;)
                pause();
        }
        return 0;
    });
    decir("I", static_cast<long>(getpid()));
    const DiarioPedido::Revision revision = diario.revisar();
    const bool hecho = apartar ? diario.apartar(revision.pendientes) : diario.restaurar(revision.pendientes);
    decir(hecho ? "F" : "E", pasos);
    for (;;)
        pause();
}

[[noreturn]] void quitar(const QString &carpeta, int lineas, int indice, int pararEn)
{
    int pasos = 0;
    bool contar = false;
    DiarioPedido diario(carpeta, [&pasos, &contar, pararEn](DiarioPedido::Paso) {
        if (contar && ++pasos == pararEn) {
            decir("W", pasos);
            for (;;)
                pause();
        }
        return 0;
    });
    decir("I", static_cast<long>(getpid()));
    bool hecho = true;
    for (int n = 1; n <= lineas; ++n)
        hecho = diario.anotar(lineaFija(n)) && hecho;
    contar = true;
    hecho = diario.quitar(indice) && hecho;
    decir(hecho ? "F" : "E", pasos);
    for (;;)
        pause();
}

void revisar(const QString &carpeta)
{
    DiarioPedido diario(carpeta);
    const DiarioPedido::Revision revision = diario.revisar();
    for (const DiarioPedido::Pendiente &pendiente : revision.pendientes) {
        QStringList textos;
        for (const DiarioPedido::Linea &linea : pendiente.lineas)
            textos << linea.texto;
        std::printf("P %s\n", qPrintable(textos.join(QStringLiteral(" | "))));
    }
    for (const DiarioPedido::Danado &danado : revision.danados)
        std::printf("D %s: %s\n", qPrintable(danado.archivo), qPrintable(danado.motivo));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--revisar") {
        QCoreApplication app(argc, argv);
        revisar(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "--restaurar") {
        QCoreApplication app(argc, argv);
        restaurar(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::string(argv[4]) == "apartar");
    }
    if (argc == 6 && std::string(argv[1]) == "--quitar") {
        QCoreApplication app(argc, argv);
        quitar(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int soloNombre = 1;
    QApplication app(soloNombre, argv);
    auto ventana = ventanaConDiario(QString::fromLocal8Bit(argv[1]), [](DiarioPedido::Paso paso) {
        if (paso != DiarioPedido::Paso::Sincronizar || lineaActual != pararEn)
            return 0;
        decir("W", lineaActual);
        for (;;)
            pause();
    });
    ventana->show();
    std::string orden;
    while (std::getline(std::cin, orden)) {
        const QStringList partes = QString::fromLocal8Bit(orden.c_str()).split(u'\t');
        if (partes.size() != 2)
            return 2;
        pararEn = partes[1].toInt();
        const pid_t hijo = fork();
        if (hijo == 0)
            anadirLineas(*ventana, partes[0].toInt());
        int estado = 0;
        waitpid(hijo, &estado, 0);
        decir("X", 0);
    }
    return 0;
}
