#pragma once

#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <tuple>
#include <utility>

// The product pages, served from the test's own process on a free local port,
// so no test leaves the machine. Every address gets a small page titled by
// the pump's code, with two links, unless the test gave the path a content of
// its own. Notes the paths asked for, and when the first of them came since
// it was last told to forget, which also forgets the contents given.
class ServidorPaginas : public QTcpServer
{
public:
    ServidorPaginas()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { responder(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString urlBase() const
    {
        return QStringLiteral("http://127.0.0.1:%1/images/bombasagua/").arg(serverPort());
    }

    // The paths asked for, in order.
    [[nodiscard]] const QStringList &pedidas() const { return m_pedidas; }

    // The steady clock's time, in nanoseconds, of the first request since
    // olvidar(); -1 if none came.
    [[nodiscard]] long long primeraPeticionNs() const { return m_primeraNs; }

    // What a path answers from now on, in place of the pump's page.
    void servir(const QString &ruta, const QByteArray &contenido, const QByteArray &tipo = "text/html")
    {
        m_propias.insert(ruta, {contenido, tipo});
    }

    // The path's answer comes that late, as from a slow site.
    void retrasar(const QString &ruta, int ms) { m_retrasos.insert(ruta, ms); }

    void olvidar()
    {
        m_pedidas.clear();
        m_primeraNs = -1;
        m_propias.clear();
        m_retrasos.clear();
    }

private:
    void responder(QTcpSocket *s)
    {
        if (m_primeraNs < 0)
            m_primeraNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
        const QByteArray ruta = s->readAll().split(' ').value(1);
        m_pedidas << QString::fromLatin1(ruta);
        QByteArray pagina = "<html><head><title>Bomba " + ruta.split('/').last().replace(".html", "")
                            + "</title></head><body>Imagen <a href=\"#ref\">Referencias</a> "
                              "<a href=\"#apl\">Aplicaciones</a></body></html>";
        QByteArray tipo = "text/html";
        if (const auto propia = m_propias.constFind(QString::fromLatin1(ruta)); propia != m_propias.cend())
            std::tie(pagina, tipo) = *propia;
        const QByteArray respuesta = "HTTP/1.0 200 OK\r\nContent-Type: " + tipo + "\r\nContent-Length: "
                                     + QByteArray::number(pagina.size()) + "\r\nConnection: close\r\n\r\n" + pagina;
        QTimer::singleShot(m_retrasos.value(QString::fromLatin1(ruta)), s, [s, respuesta] {
            s->write(respuesta);
            s->disconnectFromHost();
        });
    }

    QStringList m_pedidas;
    QHash<QString, std::pair<QByteArray, QByteArray>> m_propias;
    QHash<QString, int> m_retrasos;
    long long m_primeraNs = -1;
};
