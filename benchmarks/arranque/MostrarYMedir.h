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
#include <initializer_list>

// The window side of the start-up benchmark. Each window tells the driver on
// its standard output, one line per moment, and then waits for a line on its
// standard input: meanwhile the driver measures the memory of its whole
// process tree. The moments (times on the steady clock, in ns):
//   visible <time> <1 if the web engine's libraries are mapped>   painted on screen
//   reposo <longest stall, ms> <engine mapped>                    5 s later, untouched
//   pagina <Enter> <title> <loaded> <stall typing, ms> <stall from Enter, ms>
//                                           a reference typed at a clerk's pace, Enter, its page
//   paginas <pages> <median ms of a page> <longest stall, ms>     more pumps clicked, one page each
namespace medir {

inline long long ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void informar(const char *momento, std::initializer_list<long long> valores)
{
    std::printf("%s", momento);
    for (const long long valor : valores)
        std::printf(" %lld", valor);
    std::printf("\n");
    std::fflush(stdout);
    // The driver answers once it has measured.
    char linea[16];
    if (std::fgets(linea, sizeof linea, stdin) == nullptr)
        std::exit(0);
}

inline bool motorCargado()
{
    QFile mapa(QStringLiteral("/proc/self/maps"));
    return mapa.open(QIODevice::ReadOnly) && mapa.readAll().contains("libQt6WebEngineCore");
}

// Runs the event loop for the given time.
inline void esperar(int milisegundos)
{
    QEventLoop bucle;
    QTimer::singleShot(milisegundos, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Runs the event loop until listo() holds (checked each millisecond) or the
// time is up; false then.
inline bool esperarHasta(const std::function<bool()> &listo, int limite = 60000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo()) {
        if (reloj.elapsed() > limite)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!listo())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    return true;
}

// The event loop's longest stall while it watches: how late a 10 ms timer
// fired, at worst. A key typed meanwhile waits as long.
class Vigia
{
public:
    Vigia()
    {
        m_pulso.setTimerType(Qt::PreciseTimer);
        m_pulso.setInterval(10);
        QObject::connect(&m_pulso, &QTimer::timeout, &m_pulso, [this] {
            m_peor = std::max(m_peor, m_desde.restart() - 10);
        });
        reiniciar();
        m_pulso.start();
    }
    void reiniciar()
    {
        m_peor = 0;
        m_desde.start();
    }
    // Counts the stall still under way too.
    [[nodiscard]] long long peor() const { return std::max(m_peor, m_desde.elapsed() - 10); }

private:
    QTimer m_pulso;
    QElapsedTimer m_desde;
    long long m_peor = 0;
};

// Shows the window and tells once it is painted on screen.
inline void mostrar(QWidget &ventana)
{
    ventana.show();
    while (ventana.windowHandle() == nullptr || !ventana.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ventana.repaint();
    informar("visible", {ahoraNs(), motorCargado() ? 1 : 0});
}

// The window untouched for 5 s.
inline void reposar()
{
    Vigia vigia;
    esperar(5000);
    informar("reposo", {vigia.peor(), motorCargado() ? 1 : 0});
}

} // namespace medir
