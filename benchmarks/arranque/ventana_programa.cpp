// The program's own window, started as the program starts it
// (ejecutarPrograma), with its product pages asked of the driver's local
// server.
//   bench_ventana_programa <base address> [--frio] [--datos <folder>]
// Warm: the window stays open 3 s (its engine warms up), then a pump is
// clicked. Cold (--frio): the pump is clicked as soon as the window shows. The
// engine module comes from the build tree. --datos: the data folder, where a
// stored catalogue is read at start, instead of the user's.
#include "MostrarYMedir.h"
#include "NavegadorWeb.h"
#include "Programa.h"
#include "UConsultarBombasAgua.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <cstring>

int main(int argc, char *argv[])
{
    OpcionesVentana opciones;
    opciones.urlBaseBombas = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    opciones.carpetaMotor = QStringLiteral(CARPETA_MOTOR_OBRA);
    bool frio = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frio") == 0)
            frio = true;
        else if (std::strcmp(argv[i], "--datos") == 0 && i + 1 < argc)
            opciones.carpetaDiario = QString::fromLocal8Bit(argv[++i]);
    }
    return ejecutarPrograma(argc, argv, std::move(opciones), [frio](TForm1 &ventana) {
        auto *pane = ventana.findChild<NavegadorWeb *>(QStringLiteral("WebBrowser1"));
        auto *boton = ventana.findChild<QPushButton *>(QStringLiteral("Button2"));
        medir::mostrar(ventana);
        if (!frio) {
            const long long peor = medir::vigilar(3000, [pane] { return pane->vista() != nullptr; });
            medir::informar("calentado", medir::residenteKiB(), peor);
        }
        // "Ver Piezas esta Marca" with "Todas": lists every pump and shows the first.
        medir::informar("pulsado", medir::ahoraNs());
        const QPointF centro = QRectF(boton->rect()).center();
        QMouseEvent pulsar(QEvent::MouseButtonPress, centro, boton->mapToGlobal(centro), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QMouseEvent soltar(QEvent::MouseButtonRelease, centro, boton->mapToGlobal(centro), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(boton, &pulsar);
        QApplication::sendEvent(boton, &soltar);
    });
}
