#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

// The window side of the start-up benchmark. Each window reports to the
// driver on its standard output, one line per moment:
//   visible <RSS KiB> <1 if the OpenGL driver is mapped> <steady clock, ns>
//                                                          once painted on screen
//   calentado <RSS KiB> <longest event-loop stall, ms>      3 s later (warm-up over)
//   pulsado <steady clock, ns>                             as a pump is clicked
namespace medir {

inline long residenteKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : status.readAll().split('\n')) {
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

inline bool openglCargado()
{
    QFile mapa(QStringLiteral("/proc/self/maps"));
    if (!mapa.open(QIODevice::ReadOnly))
        return false;
    const QByteArray texto = mapa.readAll();
    return texto.contains("_dri.so") || texto.contains("libGLX_mesa") || texto.contains("libLLVM");
}

// The same clock as the driver's, which sees the page's request arrive.
inline long long ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void informar(const char *momento, long long a, long long b = -1, long long c = -1)
{
    if (b < 0)
        std::printf("%s %lld\n", momento, a);
    else if (c < 0)
        std::printf("%s %lld %lld\n", momento, a, b);
    else
        std::printf("%s %lld %lld %lld\n", momento, a, b, c);
    std::fflush(stdout);
}

// Shows the window and returns once it is painted on screen.
inline void mostrar(QWidget &ventana)
{
    ventana.show();
    while (ventana.windowHandle() == nullptr || !ventana.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ventana.repaint();
    const long long visible = ahoraNs();
    informar("visible", residenteKiB(), openglCargado() ? 1 : 0, visible);
}

// Runs the event loop for at least the given time and until listo() holds,
// and returns the longest stall: how late a 10 ms timer fired, at worst. A
// keystroke typed meanwhile waits as long.
inline long long vigilar(int milisegundos, const std::function<bool()> &listo)
{
    QElapsedTimer total, desdeUltimo;
    total.start();
    desdeUltimo.start();
    long long peor = 0;
    QEventLoop bucle;
    QTimer pulso;
    pulso.setTimerType(Qt::PreciseTimer);
    pulso.setInterval(10);
    QObject::connect(&pulso, &QTimer::timeout, &bucle, [&] {
        peor = std::max(peor, desdeUltimo.restart() - 10);
        if ((total.elapsed() >= milisegundos && listo()) || total.elapsed() > 60000)
            bucle.quit();
    });
    pulso.start();
    bucle.exec();
    return peor;
}

} // namespace medir
