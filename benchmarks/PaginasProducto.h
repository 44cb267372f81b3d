#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>

// Product pages as a shop sees them, served from the benchmark's own process
// on a free local port: a heading, a picture of about 200 KB and a table of
// references, for every pump's address. Notes when the first request came
// since it was last told to forget.
class PaginasProducto : public QTcpServer
{
public:
    PaginasProducto()
    {
        // A photograph does not compress: noise over a gradient, as PNG.
        QImage imagen(380, 350, QImage::Format_RGB32);
        QRandomGenerator azar(34);
        for (int y = 0; y < imagen.height(); ++y) {
            for (int x = 0; x < imagen.width(); ++x)
                imagen.setPixel(x, y, qRgb(x % 256, int(azar.bounded(256)), y % 256));
        }
        QBuffer salida(&m_imagen);
        salida.open(QIODevice::WriteOnly);
        imagen.save(&salida, "PNG");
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
    [[nodiscard]] qsizetype bytesImagen() const { return m_imagen.size(); }
    [[nodiscard]] long long primeraPeticionNs() const { return m_primeraNs; }
    void olvidar() { m_primeraNs = -1; }

private:
    void responder(QTcpSocket *s)
    {
        m_pendiente[s] += s->readAll();
        if (!m_pendiente[s].contains("\r\n\r\n"))
            return;
        const QByteArray ruta = m_pendiente.take(s).split(' ').value(1);
        if (m_primeraNs < 0)
            m_primeraNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
        QByteArray tipo = "text/html";
        QByteArray cuerpo;
        if (ruta.endsWith(".png")) {
            tipo = "image/png";
            cuerpo = m_imagen;
        } else if (ruta.endsWith(".html")) {
            const QByteArray codigo = ruta.split('/').last().replace(".html", "");
            cuerpo = "<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>Bomba " + codigo
                     + "</title></head><body><h1>Bomba de agua " + codigo + "</h1><img src=\"" + codigo
                     + ".png\" alt=\"Bomba " + codigo + "\" width=\"380\" height=\"350\"><table border=\"1\">"
                     + "<tr><th>Marca</th><th>Referencia</th></tr>";
            for (int i = 0; i < 12; ++i)
                cuerpo += "<tr><td>Marca " + QByteArray::number(i) + "</td><td>" + codigo + "-"
                          + QByteArray::number(i) + "</td></tr>";
            cuerpo += "</table></body></html>";
        } else {
            s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        s->write("HTTP/1.0 200 OK\r\nContent-Type: " + tipo + "\r\nContent-Length: "
                 + QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo);
        s->disconnectFromHost();
    }

    QByteArray m_imagen;
    QHash<QTcpSocket *, QByteArray> m_pendiente;
    long long m_primeraNs = -1;
};
