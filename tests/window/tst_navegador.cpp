#include "VentanaPrueba.h"

#include "NavegadorWeb.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

// The product page, loaded for real by the browser pane from a local server.
class TestNavegador : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paginaDeLaBombaPulsada();

private:
    QTcpServer servidor;
    QStringList pedidas;
};

void TestNavegador::initTestCase()
{
    QVERIFY(servidor.listen(QHostAddress::LocalHost));
    connect(&servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = servidor.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray peticion = s->readAll();
                const QByteArray ruta = peticion.split(' ').value(1);
                pedidas << QString::fromLatin1(ruta);
                const QByteArray pagina = "<html><head><title>Bomba " + ruta.split('/').last().replace(".html", "")
                                          + "</title></head><body>Imagen</body></html>";
                s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                         + QByteArray::number(pagina.size()) + "\r\nConnection: close\r\n\r\n" + pagina);
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void TestNavegador::paginaDeLaBombaPulsada()
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/images/bombasagua/").arg(servidor.serverPort());
    VentanaPrueba ventana(&BombasIncorporadas, base);
    auto *pane = ventana.control<NavegadorWeb>("WebBrowser1");
    QCOMPARE(pane->vista(), nullptr);

    VentanaPrueba::pegar(ventana.marca(), QStringLiteral("Todas"));
    VentanaPrueba::pegar(ventana.referencia(), QString());
    ventana.pulsar("Button2");
    ventana.pulsarEntrada(1);

    const QString codigo = QString::fromUtf8(BombasIncorporadas[1].codigo);
    QVERIFY(pane->vista() != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(pane->vista()->property("title").toString(), QStringLiteral("Bomba ") + codigo, 30000);
    QVERIFY(pedidas.contains(QStringLiteral("/images/bombasagua/") + codigo + QStringLiteral(".html")));
}

VENTANA_TEST_MAIN(TestNavegador)
#include "tst_navegador.moc"
