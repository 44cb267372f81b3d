#include "window/UConsultarBombasAgua.h"

#include <QApplication>

#include <unistd.h>

// The program's window for tst_lector.py, which reads it as a screen reader
// does: the built-in catalogue, product pages from the address given, shown
// by the real web engine from the build tree.
//   ventana_lector <base address of the product pages>
int main(int argc, char *argv[])
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: ventana_lector <base address of the product pages>");
    OpcionesVentana opciones;
    opciones.urlBaseBombas = QString::fromLocal8Bit(argv[1]);
    opciones.carpetaMotor = QStringLiteral(CARPETA_MOTOR_PRUEBAS);
    opciones.separadorDecimal = [] { return QChar(u','); };
    opciones.calentarMotor = false;
    TForm1 ventana(nullptr, std::move(opciones));
    ventana.show();
    return QApplication::exec();
}
