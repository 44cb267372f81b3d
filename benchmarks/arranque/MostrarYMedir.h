#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <cstdio>

// Shows the window, waits until it is painted on screen, prints "listo <RSS in KiB>"
// for the timing driver and ends the process.
inline int mostrarYMedir(QWidget &ventana)
{
    ventana.show();
    while (ventana.windowHandle() == nullptr || !ventana.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ventana.repaint();
    QCoreApplication::processEvents();

    long rss = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &linea : status.readAll().split('\n')) {
            if (linea.startsWith("VmRSS:"))
                rss = linea.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    std::printf("listo %ld\n", rss);
    std::fflush(stdout);
    return 0;
}
