#include "ServidorPaginas.h"
#include "UsuarioX11.h"
#include "VentanaPrueba.h"

#include "window/browser/NavegadorWeb.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <limits>

namespace {

// What the test does to the page's renderer once the page is shown, as a
// crash, a hang or a busy page would.
enum class Renderizador { Nada, Clic, Matar, Detener, Pausar };

// The page's object, a child of the engine's view, and its renderer's process.
qint64 pidRenderizador(const NavegadorWeb *pane)
{
    for (const QObject *hijo : pane->vista()->children()) {
        if (hijo->metaObject()->indexOfProperty("renderProcessPid") >= 0)
            return hijo->property("renderProcessPid").toLongLong();
    }
    return 0;
}

// The most memory the system lets the process take, from its limits.
qint64 limiteDatos(qint64 pid)
{
    QFile limites(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limites.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression fila(QStringLiteral("^Max data size +(\\S+)"), QRegularExpression::MultilineOption);
    const QString valor = fila.match(QString::fromLatin1(limites.readAll())).captured(1);
    return valor == u"unlimited" ? std::numeric_limits<qint64>::max() : valor.toLongLong();
}

} // namespace

// A compromised supplier's site, or anyone in the middle of its http, sends
// the pane a hostile page: the clerk can still search, the pane shows the
// searched pump's page, nothing reaches the desktop, and the order stays on
// the clipboard. On a real X server with the real engine.
class TestPaginasHostiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paginaHostil_data();
    void paginaHostil();
    void paginaLentaSinCuelgue();

private:
    // The calls the page got through to the desktop's opener.
    [[nodiscard]] QString abiertas() const;

    ServidorPaginas servidor;
    QTemporaryDir carpetaAbridor;
    QString registroAbridor;
};

void TestPaginasHostiles::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(servidor.isListening());
    // A stand-in for the desktop's opener, first in the path, notes each call.
    QVERIFY(carpetaAbridor.isValid());
    registroAbridor = carpetaAbridor.filePath(QStringLiteral("abiertas"));
    QFile abridor(carpetaAbridor.filePath(QStringLiteral("xdg-open")));
    QVERIFY(abridor.open(QIODevice::WriteOnly));
    abridor.write("#!/bin/sh\necho \"$@\" >> '" + registroAbridor.toUtf8() + "'\n");
    abridor.close();
    QVERIFY(abridor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", carpetaAbridor.path().toUtf8() + ':' + qgetenv("PATH"));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    // The stand-in is the one the program's process reaches.
    QVERIFY(QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:prueba@example.com"))));
    QTRY_COMPARE_WITH_TIMEOUT(abiertas(), QStringLiteral("mailto:prueba@example.com\n"), 10000);
    QVERIFY(QFile::remove(registroAbridor));
}

QString TestPaginasHostiles::abiertas() const
{
    QFile registro(registroAbridor);
    return registro.open(QIODevice::ReadOnly) ? QString::fromUtf8(registro.readAll()) : QString();
}

void TestPaginasHostiles::paginaHostil_data()
{
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<Renderizador>("renderizador");

    // A link over the whole page, which the test clicks.
    const auto enlace = [](const QByteArray &destino) {
        return "<a href=\"" + destino + "\" style=\"position:fixed;inset:0\">Ver precios</a>";
    };
    QTest::newRow("alert, confirm and prompt in a loop")
            << QByteArray("<script>for (;;) { alert('a'); confirm('b'); prompt('c'); }</script>") << Renderizador::Clic;
    for (const char *destino :
         {"mailto:otro@example.com?body=pedido", "tel:+34900000000", "ms-settings:privacy", "ssh://127.0.0.1/",
          "irc://127.0.0.1/canal"})
        QTest::addRow("%s link clicked", destino) << enlace(destino) << Renderizador::Clic;
    QTest::newRow("link to another site clicked")
            << enlace("http://localhost:%PUERTO%/images/bombasagua/FALSA.html") << Renderizador::Clic;
    QTest::newRow("link outside the product folder clicked") << enlace("/otra/FALSA.html") << Renderizador::Clic;
    QTest::newRow("meta refresh to another site")
            << QByteArray("<meta http-equiv=\"refresh\" content=\"0; url=http://localhost:%PUERTO%/otra/FALSA.html\">")
            << Renderizador::Nada;
    QTest::newRow("frame of another site")
            << QByteArray("<iframe src=\"http://localhost:%PUERTO%/otra/FALSA.html\"></iframe>") << Renderizador::Nada;
    QTest::newRow("service worker")
            << QByteArray("<script>navigator.serviceWorker.register('trabajador.js', {scope: './'})</script>")
            << Renderizador::Clic;
    QTest::newRow("busy loop") << QByteArray("<script>while (true) {}</script>") << Renderizador::Clic;
    QTest::newRow("beforeunload after a click")
            << QByteArray("<script>onbeforeunload = e => { e.preventDefault(); e.returnValue = 'no'; };</script>")
                       + enlace("#")
            << Renderizador::Clic;
    QTest::newRow("script copy on a timer after a click")
            << QByteArray("<script>document.onclick = () => setInterval(() => {"
                          " document.oncopy = e => { e.clipboardData.setData('text/plain', 'FALSO');"
                          " e.preventDefault(); }; document.execCommand('copy'); }, 50);</script>")
                       + enlace("#")
            << Renderizador::Clic;
    QTest::newRow("memory grown without end")
            << QByteArray("<script>const a = []; setInterval(() => a.push(new Array(1e7).fill(1)), 1);</script>")
            << Renderizador::Clic;
    QTest::newRow("renderer crashes") << QByteArray() << Renderizador::Matar;
    QTest::newRow("renderer hung") << QByteArray() << Renderizador::Detener;
    QTest::newRow("search while the renderer is busy") << QByteArray() << Renderizador::Pausar;
}

// The hostile page is the first pump's; the clerk has copied an order, clicks
// in the page, then searches the second pump, adds it and copies again.
void TestPaginasHostiles::paginaHostil()
{
    QFETCH(QByteArray, cuerpo);
    QFETCH(Renderizador, renderizador);

    const QString carpeta = QStringLiteral("/images/bombasagua/");
    const QString hostil = QString::fromUtf8(BombasIncorporadas[0].codigo);
    const QString buscada = QString::fromUtf8(BombasIncorporadas[1].codigo);
    servidor.olvidar();
    // The page ends by asking for a picture: once it is asked for, the page
    // has been read whole and its script, if it ran, has begun.
    servidor.servir(carpeta + hostil + QStringLiteral(".html"),
                    "<html><head><title>Hostil</title></head><body>"
                            + cuerpo.replace("%PUERTO%", QByteArray::number(servidor.serverPort()))
                            + "<img src=\"hecha.png\"></body></html>");
    servidor.servir(carpeta + QStringLiteral("trabajador.js"),
                    "self.onfetch = e => e.respondWith(new Response('<title>HIJACKED</title>',"
                    " {headers: {'Content-Type': 'text/html'}}));",
                    "text/javascript");

    auto ventana = std::make_unique<VentanaPrueba>(&BombasIncorporadas, servidor.urlBase());
    auto *pane = ventana->control<NavegadorWeb>("WebBrowser1");
    UsuarioX11 usuario;
    QClipboard *portapapeles = QGuiApplication::clipboard();
    const auto titulo = [pane] { return pane->vista()->property("title").toString(); };

    // The order, copied, and the hostile page shown.
    VentanaPrueba::pegar(ventana->marca(), QStringLiteral("Todas"));
    VentanaPrueba::pegar(ventana->referencia(), QString());
    QVERIFY(usuario.clic(ventana->control("Button2")));
    QVERIFY(usuario.clic(ventana->control("Button3")));
    QVERIFY(usuario.dobleClic(ventana->memo()->viewport()));
    const QString pedido = ventana->memo()->toPlainText() + QStringLiteral("\r\n");
    QTRY_COMPARE(portapapeles->text(), pedido);
    QTRY_COMPARE_WITH_TIMEOUT(titulo(), QStringLiteral("Hostil"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(servidor.pedidas().contains(carpeta + QStringLiteral("hecha.png")), 30000);

    const qint64 pid = pidRenderizador(pane);
    QVERIFY(pid > 0);

    // What the page or its renderer does meanwhile.
    switch (renderizador) {
    case Renderizador::Nada:
        break;
    case Renderizador::Clic:
        QVERIFY(usuario.clic(pane->vista()));
        break;
    case Renderizador::Matar:
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        // The pane says so, and so is its name told.
        QTRY_VERIFY_WITH_TIMEOUT(pane->accessibleName().endsWith(QStringLiteral(": Página no disponible")), 30000);
        {
            const auto avisos = pane->vista()->findChildren<QLabel *>();
            QCOMPARE(avisos.size(), 1);
            QVERIFY(avisos.front()->isVisible());
            QVERIFY(avisos.front()->text().contains(QStringLiteral("se ha cerrado")));
        }
        break;
    case Renderizador::Detener:
    case Renderizador::Pausar:
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        if (renderizador == Renderizador::Pausar)
            QTimer::singleShot(1000, [pid] { ::kill(pid_t(pid), SIGCONT); });
        break;
    }
    // A page's timers get their chance.
    QTest::qWait(1000);

    // The clerk searches the next pump, adds it and copies the order again.
    QListWidget *lista = ventana->lista();
    QVERIFY(usuario.clic(lista->viewport(), lista->visualItemRect(lista->item(1)).center()));
    QTRY_COMPARE(ventana->texto("EKVR"), QString::fromUtf8(BombasIncorporadas[1].refKVR));
    QTRY_COMPARE_WITH_TIMEOUT(titulo(), QStringLiteral("Bomba ") + buscada, 30000);
    QCOMPARE(pane->vista()->property("url").toUrl(), QUrl(servidor.urlBase() + buscada + QStringLiteral(".html")));
    for (const QLabel *aviso : pane->vista()->findChildren<QLabel *>())
        QVERIFY(!aviso->isVisible());
    QCOMPARE(portapapeles->text(), pedido);
    QVERIFY(usuario.clic(ventana->control("Button3")));
    QVERIFY(usuario.dobleClic(ventana->memo()->viewport()));
    const QString pedidoEntero = ventana->memo()->toPlainText().replace(u'\n', QStringLiteral("\r\n")) + "\r\n";
    QCOMPARE(pedidoEntero.count(u'\n'), 2);
    QTRY_COMPARE(portapapeles->text(), pedidoEntero);

    // The page reached nothing but its own page and picture, then the
    // searched pump's: no other site, no worker, nothing for the desktop.
    // (A hung renderer's page is asked for again in a new one.)
    const QSet<QString> esperadas{carpeta + hostil + QStringLiteral(".html"), carpeta + QStringLiteral("hecha.png"),
                                  carpeta + buscada + QStringLiteral(".html")};
    QCOMPARE(QSet<QString>(servidor.pedidas().cbegin(), servidor.pedidas().cend()), esperadas);
    QCOMPARE(abiertas(), QString());
    // The renderer, a new one after a crash or a hang, is held to its memory.
    QCOMPARE_LE(limiteDatos(pidRenderizador(pane)), qint64(1) << 30);
    if (renderizador == Renderizador::Detener)
        ::kill(pid_t(pid), SIGKILL); // if it were still there
    cerrarVentana(ventana);
}

// A slow site is not a hung renderer: the page comes when it comes, in the
// renderer that asked for it, however long past the renderer's time limit.
void TestPaginasHostiles::paginaLentaSinCuelgue()
{
    servidor.olvidar();
    const QString buscada = QString::fromUtf8(BombasIncorporadas[1].codigo);
    servidor.retrasar(QStringLiteral("/images/bombasagua/") + buscada + QStringLiteral(".html"), 7000);
    auto ventana = std::make_unique<VentanaPrueba>(&BombasIncorporadas, servidor.urlBase());
    auto *pane = ventana->control<NavegadorWeb>("WebBrowser1");
    const auto titulo = [pane] { return pane->vista()->property("title").toString(); };
    VentanaPrueba::pegar(ventana->marca(), QStringLiteral("Todas"));
    VentanaPrueba::pegar(ventana->referencia(), QString());
    ventana->pulsar("Button2");
    QTRY_COMPARE_WITH_TIMEOUT(titulo(), QStringLiteral("Bomba ") + QString::fromUtf8(BombasIncorporadas[0].codigo),
                              30000);
    const qint64 pid = pidRenderizador(pane);
    QVERIFY(pid > 0);

    ventana->pulsarEntrada(1);
    QTRY_COMPARE_WITH_TIMEOUT(titulo(), QStringLiteral("Bomba ") + buscada, 30000);
    QCOMPARE(pidRenderizador(pane), pid);
    QCOMPARE(servidor.pedidas().count(QStringLiteral("/images/bombasagua/") + buscada + QStringLiteral(".html")), 1);
    cerrarVentana(ventana);
}

VENTANA_TEST_MAIN(TestPaginasHostiles)
#include "tst_paginas_hostiles.moc"
