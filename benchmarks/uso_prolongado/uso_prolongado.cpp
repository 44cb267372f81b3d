// Long use: heap in use (glibc's mallinfo2) and the memory of the whole
// process tree (MemoriaArbol.h: PSS, and each page counted once) after 1,000
// and after 20,000 rounds of typing in the reference box and of searching, on
// a real display. A window that keeps its memory flat shows the same figures
// twice. The
// window's own figures are taken with its pages in a stand-in for the web
// engine; a last row shows what the engine itself adds.
//   bench_uso_prolongado [rondas]
// Without a display it runs itself on a private X server with a window manager.
#include "Escritorio.h"
#include "MemoriaArbol.h"
#include "SinSandbox.h"
#include "window/UConsultarBombasAgua.h"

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

    std::printf("%-44s %8s %23s %23s %15s\n", "MB after 1,000 rounds, then after all", "rounds", "heap in use",
                "tree's PSS", "counted once");
    auto medir = [](const char *nombre, int veces, const std::function<void(int)> &ronda) {
        // A few rounds first, so caches that fill once are full before the count.
        for (int i = 0; i < 100; ++i)
            ronda(i);
        double tras1000 = 0;
        memoria::Arbol arbol1000;
        for (int i = 1; i <= veces; ++i) {
            ronda(i);
            if (i == 1000) {
                tras1000 = megasEnUso();
                arbol1000 = memoria::medir(getpid());
            }
        }
        const double alFinal = megasEnUso();
        const memoria::Arbol arbol = memoria::medir(getpid());
        std::printf("%-44s %8d %7.2f %7.2f (x%.3f) %7.1f %7.1f (x%.3f) %7.1f %7.1f\n", nombre, veces, tras1000,
                    alFinal, alFinal / tras1000, arbol1000.pss, arbol.pss, arbol.pss / arbol1000.pss,
                    arbol1000.unicas, arbol.unicas);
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
