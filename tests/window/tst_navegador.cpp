#include "ServidorPaginas.h"
#include "UsuarioX11.h"
#include "VentanaPrueba.h"

#include "window/browser/NavegadorWeb.h"

#include <QAbstractNativeEventFilter>
#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

// What the X server tells of one window: unmapped or destroyed means the
// user saw it vanish, if only for a frame.
class VigilanteX : public QAbstractNativeEventFilter
{
public:
    explicit VigilanteX(WId ventana)
        : m_ventana(ventana)
    {
        qApp->installNativeEventFilter(this);
    }
    ~VigilanteX() override { qApp->removeNativeEventFilter(this); }

    [[nodiscard]] QStringList sucesos() const { return m_sucesos; }

    bool nativeEventFilter(const QByteArray &tipo, void *mensaje, qintptr *) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto *suceso = static_cast<const xcb_generic_event_t *>(mensaje);
        switch (suceso->response_type & ~0x80) {
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<const xcb_unmap_notify_event_t *>(suceso)->window == m_ventana)
                m_sucesos << QStringLiteral("unmap");
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t *>(suceso)->window == m_ventana)
                m_sucesos << QStringLiteral("destroy");
            break;
        default:
            break;
        }
        return false;
    }

private:
    WId m_ventana;
    QStringList m_sucesos;
};

} // namespace

// The product page, loaded for real by the browser pane from a local server,
// on a real X server.
class TestNavegador : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { servidor.olvidar(); }
    void paginasDeLasBombasPulsadas_data();
    void paginasDeLasBombasPulsadas();
    void menuDeLaPagina_data();
    void calentarAlPrimerUso_data();
    void calentarAlPrimerUso();
    void menuDeLaPagina();
    void panelUnaParadaDelTabulador();

private:
    ServidorPaginas servidor;
};

void TestNavegador::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The engine finds what it expects as it loads, so it neither warns nor,
    // with its set-up description on (as CTest runs this suite), crashes.
    QVERIFY(QLoggingCategory(QByteArrayLiteral("qt.webenginecontext")).isInfoEnabled());
    QTest::failOnWarning(QRegularExpression(QStringLiteral("initialized from a plugin")));
    QVERIFY(servidor.isListening());
}

void TestNavegador::paginasDeLasBombasPulsadas_data()
{
    QTest::addColumn<bool>("calentar");
    QTest::newRow("engine started by the first page") << false;
    QTest::newRow("engine warmed up first") << true;
}

// Whenever the engine starts, the window stays as it was: same native window,
// never unmapped. Only the clicked pumps' pages are asked for, nothing else.
void TestNavegador::paginasDeLasBombasPulsadas()
{
    QFETCH(bool, calentar);
    const QString base = servidor.urlBase();
    VentanaPrueba ventana(&BombasIncorporadas, base, calentar);
    auto *pane = ventana.control<NavegadorWeb>("WebBrowser1");
    QWindow *const ventanaNativa = ventana.form->windowHandle();
    const WId idNativo = ventana.form->winId();
    VigilanteX vigilante(idNativo);

    if (calentar) {
        // The first key in the reference box warms it up.
        QSignalSpy listo(pane, &NavegadorWeb::motorListo);
        UsuarioX11 usuario;
        QVERIFY(usuario.escribir(QStringLiteral("x")));
        QVERIFY(pane->vista() != nullptr || listo.wait(30000));
        // Warm, but showing no page until one is asked for.
        QVERIFY(pane->vista() != nullptr);
        QVERIFY(!pane->vista()->isVisible());
        QVERIFY(pane->direccion().isEmpty());
        QVERIFY(pane->vista()->property("title").toString().isEmpty());
    } else {
        QCOMPARE(pane->vista(), nullptr);
    }

    // Listing every pump shows the first; then the user clicks two more.
    VentanaPrueba::pegar(ventana.marca(), QStringLiteral("Todas"));
    VentanaPrueba::pegar(ventana.referencia(), QString());
    QStringList esperadas;
    for (int fila : {0, 1, 2}) {
        if (fila == 0)
            ventana.pulsar("Button2");
        else
            ventana.pulsarEntrada(fila);
        const QString codigo = QString::fromUtf8(BombasIncorporadas[fila].codigo);
        QVERIFY(pane->vista()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(pane->vista()->property("title").toString(), QStringLiteral("Bomba ") + codigo,
                                  30000);
        esperadas << QStringLiteral("/images/bombasagua/") + codigo + QStringLiteral(".html");
    }
    QCOMPARE(servidor.pedidas(), esperadas);

    QCOMPARE(ventana.form->windowHandle(), ventanaNativa);
    QCOMPARE(ventana.form->winId(), idNativo);
    QVERIFY(ventanaNativa->isExposed());
    QCOMPARE(vigilante.sucesos(), QStringList());
}

void TestNavegador::calentarAlPrimerUso_data()
{
    // What the user does first, with the focus in the reference box as the
    // window opens, and whether it tells that a page will be wanted. The
    // focus moves as another program's window closing moves it: leaving a
    // box by Tab or the mouse searches, which shows a page anyway.
    QTest::addColumn<QString>("accion");
    QTest::addColumn<bool>("calienta");
    QTest::newRow("a key in the reference box") << "teclaReferencia" << true;
    QTest::newRow("a key in the make box") << "teclaMarca" << true;
    QTest::newRow("the focus reaching the list") << "focoLista" << true;
    QTest::newRow("the focus reaching the page pane") << "focoPagina" << true;
    QTest::newRow("nothing, the window left alone") << "nada" << false;
    QTest::newRow("the focus reaching the make box") << "focoMarca" << false;
    QTest::newRow("a click on a label") << "clicEtiqueta" << false;
}

// The engine, and the memory of its processes, only once the user heads for
// a page; then it warms up as before: ready and hidden, showing nothing.
void TestNavegador::calentarAlPrimerUso()
{
    QFETCH(QString, accion);
    QFETCH(bool, calienta);
    VentanaPrueba ventana(&BombasIncorporadas, servidor.urlBase(), true);
    auto *pane = ventana.control<NavegadorWeb>("WebBrowser1");
    QTRY_VERIFY(ventana.referencia()->hasFocus());
    // The window painted and its events handled: nothing has asked for the engine.
    ventana.form->repaint();
    QTest::qWait(100);
    QVERIFY(!pane->motorPedido());

    UsuarioX11 usuario;
    const auto foco = [](QWidget *control) {
        control->setFocus(Qt::ActiveWindowFocusReason);
        return QTest::qWaitFor([control] { return control->hasFocus(); });
    };
    if (accion == u"teclaReferencia") {
        QVERIFY(usuario.escribir(QStringLiteral("P")));
    } else if (accion == u"teclaMarca" || accion == u"focoMarca") {
        QVERIFY(foco(ventana.marca()));
        if (accion == u"teclaMarca") {
            QTest::qWait(100);
            QVERIFY(!pane->motorPedido());
            QVERIFY(usuario.escribir(QStringLiteral("V")));
        }
    } else if (accion == u"focoLista") {
        QVERIFY(foco(ventana.lista()));
    } else if (accion == u"focoPagina") {
        QVERIFY(foco(pane));
    } else if (accion == u"clicEtiqueta") {
        QVERIFY(usuario.clic(ventana.control("Label24")));
    }

    if (!calienta) {
        // A sign would have started it on the next turn of the event loop.
        QTest::qWait(200);
        QVERIFY(!pane->motorPedido());
        QCOMPARE(pane->vista(), nullptr);
        return;
    }
    QTRY_VERIFY(pane->motorPedido());
    QSignalSpy listo(pane, &NavegadorWeb::motorListo);
    QVERIFY(pane->vista() != nullptr || listo.wait(30000));
    QVERIFY(!pane->vista()->isVisible());
    QVERIFY(pane->direccion().isEmpty());
    QCOMPARE(servidor.pedidas(), QStringList());
}

// The page's context menu, in Spanish, offers only what makes sense in a
// pane of the window: reloading and the editing actions; no going back or
// forth, which would show another pump under the current one's fields, no
// source view, no saving, no other windows. Opened over the page, a link,
// a picture and a text field.
void TestNavegador::menuDeLaPagina_data()
{
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("page") << QPoint(300, 300) << QStringList{"Recargar"};
    QTest::newRow("link") << QPoint(30, 20) << QStringList{"Recargar", "Copiar la dirección del enlace"};
    QTest::newRow("picture") << QPoint(30, 70)
                             << QStringList{"Recargar", "Copiar la imagen", "Copiar la dirección de la imagen"};
    QTest::newRow("text field") << QPoint(30, 130)
                                << QStringList{"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Pegar sin formato",
                                               "Seleccionar todo"};
}

void TestNavegador::menuDeLaPagina()
{
    QFETCH(QPoint, punto);
    QFETCH(QStringList, textos);
    const QString codigo = QString::fromUtf8(BombasIncorporadas[0].codigo);
    QImage foto(40, 20, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(foto.save(&buffer, "PNG"));
    servidor.servir(QStringLiteral("/images/bombasagua/foto.png"), png, "image/png");
    servidor.servir(QStringLiteral("/images/bombasagua/") + codigo + QStringLiteral(".html"),
                    "<html><head><title>Bomba</title><style>* { margin: 0; } body > * { position: absolute; left: 10px; }"
                    "</style></head><body><a href=\"#ref\" style=\"top: 10px\">Referencias</a>"
                    "<img src=\"foto.png\" style=\"top: 50px; width: 80px; height: 40px\">"
                    "<input style=\"top: 120px\" value=\"E104\"></body></html>");
    VentanaPrueba ventana(&BombasIncorporadas, servidor.urlBase());
    auto *pane = ventana.control<NavegadorWeb>("WebBrowser1");
    VentanaPrueba::pegar(ventana.referencia(), QString());
    ventana.pulsar("Button2");
    QTRY_COMPARE_WITH_TIMEOUT(pane->vista()->property("title").toString(), QStringLiteral("Bomba"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(servidor.pedidas().contains(QStringLiteral("/images/bombasagua/foto.png")), 30000);

    // The page's renderer answers a press only once it has drawn the page,
    // which comes after its title and its picture's request: on a loaded
    // machine the first press can come before it, and finds no menu.
    UsuarioX11 usuario;
    const auto abierto = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; };
    for (int intento = 0; intento < 10 && !abierto(); ++intento) {
        QVERIFY(usuario.clic(pane, punto, Qt::RightButton));
        (void)QTest::qWaitFor(abierto, 3000);
    }
    QVERIFY2(abierto(), "no context menu after ten right clicks, 3 s apart");
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList vistos;
    for (const QAction *accion : menu->actions()) {
        if (accion->isVisible() && !accion->isSeparator())
            vistos << accion->text().remove(u'&');
    }
    menu->close();
    QCOMPARE(vistos, textos);
}

// The pane is one stop of the window's Tab round, both ways: the page's
// links are not, so the keyboard gets past a page in one key.
void TestNavegador::panelUnaParadaDelTabulador()
{
    const QString base = servidor.urlBase();
    VentanaPrueba ventana(&BombasIncorporadas, base);
    auto *pane = ventana.control<NavegadorWeb>("WebBrowser1");
    VentanaPrueba::pegar(ventana.referencia(), QStringLiteral("E104"));
    ventana.pulsar("Button1");
    QTRY_COMPARE_WITH_TIMEOUT(pane->vista()->property("title").toString(), QStringLiteral("Bomba E104"), 30000);
    QListWidget *lista = ventana.lista();
    lista->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), lista);

    UsuarioX11 usuario;
    QVERIFY(usuario.teclas(QStringLiteral("Tab")));
    QTRY_VERIFY(pane->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(usuario.teclas(QStringLiteral("Tab")));
    QTRY_COMPARE(QApplication::focusWidget(), ventana.control("EKVR"));
    QVERIFY(usuario.teclas(QStringLiteral("shift+Tab")));
    QTRY_VERIFY(pane->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(usuario.teclas(QStringLiteral("shift+Tab")));
    QTRY_COMPARE(QApplication::focusWidget(), lista);
}

VENTANA_TEST_MAIN(TestNavegador)
#include "tst_navegador.moc"
