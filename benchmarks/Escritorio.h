#pragma once

#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

// What the benchmarks of what a user sees share: a real X server, and the
// product pages served from the benchmark's own process.

// Without a display, runs the benchmark again on a private X server with a
// window manager (tests/support/escritorio.sh), and never returns.
inline void ejecutarEnEscritorio(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("MEDIR_EN_ESCRITORIO"))
        return;
    qputenv("MEDIR_EN_ESCRITORIO", "1");
    std::vector<char *> orden = {const_cast<char *>("bash"), const_cast<char *>(ESCRITORIO_SH)};
    orden.insert(orden.end(), argv, argv + argc);
    orden.push_back(nullptr);
    execvp("bash", orden.data());
    std::perror("bash");
    std::exit(1);
}

inline long long ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The product pages' server, on a free local port: every address gets a small
// page. Notes when the first request since the last reset arrived.
class ServidorPaginas : public QTcpServer
{
public:
    ServidorPaginas()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (peticion < 0)
                        peticion = ahoraNs();
                    s->readAll();
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 27\r\n"
                             "Connection: close\r\n\r\n<title>Bomba</title>Imagen\n");
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString urlBase() const
    {
        return QStringLiteral("http://127.0.0.1:%1/images/bombasagua/").arg(serverPort());
    }

    long long peticion = -1; // steady clock, ns
};
