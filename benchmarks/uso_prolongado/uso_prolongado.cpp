// Long use: heap in use (glibc's mallinfo2) after 1,000 and after 20,000
// rounds of typing in the reference box and of searching, on a real display.
// A window that keeps its memory flat shows the same figure twice. The
// window's own figures are taken with its pages in a stand-in for the web
// engine; a last row shows what the engine itself adds.
//   bench_uso_prolongado [rondas]
// Without a display it runs itself on a private X server with a window manager.
#include "Escritorio.h"
#include "SinSandbox.h"
#include "UConsultarBombasAgua.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

double megasEnUso()
{
    QCoreApplication::processEvents();
    malloc_trim(0);
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Lets the window paint what the last event changed, as on screen.
void pintar()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

int main(int argc, char *argv[])
{
    // A real display: the cost is in painting, which the headless platform skips.
    ejecutarEnEscritorio(argc, argv);
    sinSandboxComoRoot();
    int programa = 1;
    QApplication app(programa, argv);
    const int rondas = argc > 1 ? std::max(2000, std::atoi(argv[1])) : 20000;

    ServidorPaginas servidor;
    // The window alone, its pages in a stand-in for the engine; then, for
    // comparison, the web engine loading every page.
    auto crearVentana = [&servidor](const char *carpetaMotor) {
        OpcionesVentana opciones;
        opciones.urlBaseBombas = servidor.urlBase();
        opciones.carpetaMotor = QString::fromUtf8(carpetaMotor);
        opciones.calentarMotor = false;
        auto ventana = std::make_unique<TForm1>(nullptr, opciones);
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()))
            qFatal("the window was not shown");
        return ventana;
    };
    auto tecleo = [](TForm1 &ventana) {
        auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
        referencia->setFocus();
        return [referencia](int) {
            QTest::keyClick(referencia, Qt::Key_A);
            pintar();
            QTest::keyClick(referencia, Qt::Key_Backspace);
            pintar();
        };
    };
    auto busqueda = [](TForm1 &ventana) {
        auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
        auto *buscar = ventana.findChild<QPushButton *>(QStringLiteral("Button1"));
        return [referencia, buscar](int i) {
            referencia->setEditText(i % 2 == 0 ? QStringLiteral("PA92538") : QStringLiteral("E104"));
            buscar->click();
            pintar();
        };
    };

    std::printf("%-44s %12s %12s %12s %8s\n", "heap in use (MB)", "after 1,000", "after", "rounds", "ratio");
    auto medir = [](const char *nombre, int veces, const std::function<void(int)> &ronda) {
        // A few rounds first, so caches that fill once are full before the count.
        for (int i = 0; i < 100; ++i)
            ronda(i);
        double tras1000 = 0;
        for (int i = 1; i <= veces; ++i) {
            ronda(i);
            if (i == 1000)
                tras1000 = megasEnUso();
        }
        const double alFinal = megasEnUso();
        std::printf("%-44s %12.2f %12.2f %12d %8.3f\n", nombre, tras1000, alFinal, veces, alFinal / tras1000);
        std::fflush(stdout);
    };
    {
        auto ventana = crearVentana(CARPETA_MOTOR_PRUEBA);
        medir("typing a letter and Backspace", rondas, tecleo(*ventana));
        medir("searching two references in turn", rondas, busqueda(*ventana));
    }
    {
        // The engine takes tens of milliseconds a page: fewer rounds.
        auto ventana = crearVentana(CARPETA_MOTOR_OBRA);
        medir("the same, the web engine loading each page", std::max(2000, rondas / 5), busqueda(*ventana));
    }
    return 0;
}
